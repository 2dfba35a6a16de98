/*
 * Builds the SQL text a PostgreSQL connection runs to get the Jet expression functions and the
 * engine's shared objects, and derives from that same text how many arguments each function
 * accepts. serverSessionFunctions takes the raw Functions script, appends a jet_cstr copy of every
 * jet_text overload, then fills the @DEC@, @GRP@, @DATE@ and @MAXTEXT@ placeholders from the
 * current locale and MaxTextBytes, so each call reflects the locale at that moment.
 * serverFunctionArities parses the CREATE FUNCTION headers of one such result and caches the
 * counts for the life of the process. serverSharedObjects hands back the Objects script unchanged,
 * since it has no placeholders.
 */
#include "platform/db/serverfunctions.h"

#include "platform/core/locale.h"
#include "platform/db/jetfunctions.h"

#include <QRegularExpression>

namespace lx::db {

namespace {

// The Jet functions and operators as session functions of the server (schema pg_temp: they live
// as long as the connection and touch nothing of the database). Overloads stand for the kinds a
// Jet operand may have; the server picks the closest one. Texts are compared and searched without
// regard to case, under the binary "C" collation (the columns' case-blind collation cannot search).
const char *const Functions = R"SQL(
CREATE FUNCTION pg_temp.jet_text(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT $1 $$;
CREATE FUNCTION pg_temp.jet_text(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT $1::text $$;
CREATE FUNCTION pg_temp.jet_text(double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT replace($1::text, '.', '@DEC@') $$;
CREATE FUNCTION pg_temp.jet_text(real) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT replace($1::text, '.', '@DEC@') $$;
CREATE FUNCTION pg_temp.jet_text(numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT replace(trim_scale($1)::text, '.', '@DEC@') $$;
CREATE FUNCTION pg_temp.jet_text(timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN $1::time = time '00:00' THEN to_char($1, '@DATE@')
              WHEN $1::date = date '1899-12-30' THEN to_char($1, 'HH24:MI:SS')
              ELSE to_char($1, '@DATE@ HH24:MI:SS') END $$;
CREATE FUNCTION pg_temp.jet_bool(boolean) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 $$;
CREATE FUNCTION pg_temp.jet_bool(double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 <> 0 $$;
CREATE FUNCTION pg_temp.jet_fail(integer, text) RETURNS text LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION 'lx_error:%:%', $1, $2;
END $$;
CREATE FUNCTION pg_temp.jet_cat(VARIADIC text[]) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN cardinality(array_remove($1, NULL)) = 0 THEN NULL
              WHEN (SELECT sum(octet_length(x)) FROM unnest($1) AS x) > @MAXTEXT@
                THEN pg_temp.jet_fail(3035, 'Memoria di sistema insufficiente: il risultato supera @MAXTEXT@ byte.')
              ELSE array_to_string($1, '') END $$;
CREATE FUNCTION pg_temp.jet_like(text, text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  p text COLLATE "C" := $2;
  re text COLLATE "C" := '';
  i int := 1;
  n int := length($2);
  c text COLLATE "C";
  v text COLLATE "C";
  j int;
BEGIN
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF c = '*' THEN re := re || '.*';
    ELSIF c = '?' THEN re := re || '.';
    ELSIF c = '#' THEN re := re || '[0-9]';
    ELSIF c = '[' THEN
      j := strpos(substr(p, i + 1), ']');
      IF j = 0 THEN RAISE EXCEPTION 'lx_error:3075:Modello non valido nell''espressione LIKE: %', $2; END IF;
      c := substr(p, i + 1, j - 1);
      IF c = '' THEN re := re || '\[\]';
      ELSE
        IF left(c, 1) = '!' THEN c := '^' || substr(c, 2); END IF;
        re := re || '[' || replace(replace(c, '\', '\\'), '[', '\[') || ']';
      END IF;
      i := i + j;
    ELSIF c ~ '[\\^$.|+(){}]' THEN re := re || '\' || c;
    ELSE re := re || c;
    END IF;
    i := i + 1;
  END LOOP;
  -- Both sides in lower case under Unicode rules, matched as plain code points.
  v := lower($1 COLLATE "und-x-icu");
  re := '^(' || lower(re COLLATE "und-x-icu") || ')$';
  RETURN v ~ re;
END $$;
CREATE FUNCTION pg_temp.jet_add(integer, integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT $1 + $2 $$;
CREATE FUNCTION pg_temp.jet_add(numeric, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT $1 + $2 $$;
CREATE FUNCTION pg_temp.jet_add(double precision, double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT $1 + $2 $$;
CREATE FUNCTION pg_temp.jet_add(timestamp, double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT $1 + $2 * interval '1 day' $$;
CREATE FUNCTION pg_temp.jet_add(double precision, timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT $2 + $1 * interval '1 day' $$;
CREATE FUNCTION pg_temp.jet_add(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT $1 || $2 $$;
CREATE FUNCTION pg_temp.jet_sub(integer, integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT $1 - $2 $$;
CREATE FUNCTION pg_temp.jet_sub(numeric, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT $1 - $2 $$;
CREATE FUNCTION pg_temp.jet_sub(double precision, double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT $1 - $2 $$;
CREATE FUNCTION pg_temp.jet_sub(timestamp, double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT $1 - $2 * interval '1 day' $$;
CREATE FUNCTION pg_temp.jet_sub(timestamp, timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM $1 - $2)::double precision / 86400 $$;
CREATE FUNCTION pg_temp.jet_div(double precision, double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT $1 / $2 $$;
CREATE FUNCTION pg_temp.jet_idiv(double precision, double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT (round($1)::bigint / round($2)::bigint)::integer $$;
CREATE FUNCTION pg_temp.jet_mod(double precision, double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT (round($1)::bigint % round($2)::bigint)::integer $$;
CREATE FUNCTION pg_temp.jet_pow(double precision, double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT power($1, $2) $$;
CREATE FUNCTION pg_temp.jet_iif(boolean, anycompatible, anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN $1 THEN $2 ELSE $3 END $$;
CREATE FUNCTION pg_temp.jet_iif(double precision, anycompatible, anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN $1 <> 0 THEN $2 ELSE $3 END $$;
CREATE FUNCTION pg_temp.jet_nz(anycompatible, anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$;
CREATE FUNCTION pg_temp.jet_nz(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, '') $$;
CREATE FUNCTION pg_temp.jet_nz(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, 0) $$;
CREATE FUNCTION pg_temp.jet_ucase(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper($1) $$;
CREATE FUNCTION pg_temp.jet_lcase(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT lower($1) $$;
CREATE FUNCTION pg_temp.jet_left(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT left($1, round($2)::integer) $$;
CREATE FUNCTION pg_temp.jet_right(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT right($1, round($2)::integer) $$;
CREATE FUNCTION pg_temp.jet_mid(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT substr($1, round($2)::integer) $$;
CREATE FUNCTION pg_temp.jet_mid(text, double precision, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT substr($1, round($2)::integer, round($3)::integer) $$;
CREATE FUNCTION pg_temp.jet_len(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length($1) $$;
CREATE FUNCTION pg_temp.jet_len(anyelement) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length(pg_temp.jet_text($1)) $$;
CREATE FUNCTION pg_temp.jet_instr(text, text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT strpos(lower($1) COLLATE "C", lower($2) COLLATE "C") $$;
CREATE FUNCTION pg_temp.jet_instr(double precision, text, text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN k = 0 THEN 0 ELSE k + round($1)::integer - 1 END
  FROM strpos(lower(substr($2, round($1)::integer)) COLLATE "C", lower($3) COLLATE "C") AS k $$;
CREATE FUNCTION pg_temp.jet_trim(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT btrim($1, ' ') $$;
CREATE FUNCTION pg_temp.jet_ltrim(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT ltrim($1, ' ') $$;
CREATE FUNCTION pg_temp.jet_rtrim(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT rtrim($1, ' ') $$;
CREATE FUNCTION pg_temp.jet_space(double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN $1 > @MAXTEXT@ THEN pg_temp.jet_fail(3035, 'Memoria di sistema insufficiente: il risultato supera @MAXTEXT@ byte.')
              WHEN $1 < 0 THEN pg_temp.jet_fail(5, 'Chiamata di routine o argomento non valido (Space).')
              ELSE repeat(' ', round($1)::integer) END $$;
CREATE FUNCTION pg_temp.jet_chr(double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN round($1) < 0 OR round($1) > 255 THEN pg_temp.jet_fail(5, 'Chiamata di routine o argomento non valido (Chr).')
              WHEN round($1) = 0 THEN pg_temp.jet_fail(5, 'Chiamata di routine o argomento non valido (Chr(0)).')
              ELSE convert_from(decode(lpad(to_hex(round($1)::integer), 2, '0'), 'hex'), 'WIN1252') END $$;
CREATE FUNCTION pg_temp.jet_val(text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce((substring(regexp_replace($1, '[ \t\n\r]', '', 'g') COLLATE "C" FROM '^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?'))::double precision, 0) $$;
CREATE FUNCTION pg_temp.jet_val(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT $1 $$;
CREATE FUNCTION pg_temp.jet_cdbl(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT $1 $$;
CREATE FUNCTION pg_temp.jet_cdbl(text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT replace(replace(btrim($1), '@GRP@', ''), '@DEC@', '.')::double precision $$;
CREATE FUNCTION pg_temp.jet_clng(double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT round($1)::integer $$;
CREATE FUNCTION pg_temp.jet_clng(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT round(pg_temp.jet_cdbl($1))::integer $$;
CREATE FUNCTION pg_temp.jet_cint(double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT round($1)::smallint::integer $$;
CREATE FUNCTION pg_temp.jet_cint(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT round(pg_temp.jet_cdbl($1))::smallint::integer $$;
CREATE FUNCTION pg_temp.jet_cbool(double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 <> 0 $$;
CREATE FUNCTION pg_temp.jet_int(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT floor($1) $$;
CREATE FUNCTION pg_temp.jet_fix(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT trunc($1) $$;
CREATE FUNCTION pg_temp.jet_abs(integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT abs($1) $$;
CREATE FUNCTION pg_temp.jet_abs(numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT abs($1) $$;
CREATE FUNCTION pg_temp.jet_abs(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT abs($1) $$;
CREATE FUNCTION pg_temp.jet_year(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(year FROM $1)::integer $$;
CREATE FUNCTION pg_temp.jet_month(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(month FROM $1)::integer $$;
CREATE FUNCTION pg_temp.jet_day(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(day FROM $1)::integer $$;
CREATE FUNCTION pg_temp.jet_hour(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(hour FROM $1)::integer $$;
CREATE FUNCTION pg_temp.jet_minute(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(minute FROM $1)::integer $$;
CREATE FUNCTION pg_temp.jet_second(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT floor(extract(second FROM $1))::integer $$;
CREATE FUNCTION pg_temp.jet_weekday(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(dow FROM $1)::integer + 1 $$;
CREATE FUNCTION pg_temp.jet_dateserial(double precision, double precision, double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT make_timestamp(round($1)::integer, 1, 1, 0, 0, 0) + (round($2)::integer - 1) * interval '1 month' + (round($3)::integer - 1) * interval '1 day' $$;
CREATE FUNCTION pg_temp.jet_timeserial(double precision, double precision, double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT timestamp '1899-12-30' + round($1) * interval '1 hour' + round($2) * interval '1 minute' + round($3) * interval '1 second' $$;
CREATE FUNCTION pg_temp.jet_isnull(anyelement) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 IS NULL $$;
CREATE FUNCTION pg_temp.jet_isnull(text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 IS NULL $$;
CREATE FUNCTION pg_temp.jet_str(double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN $1 >= 0 THEN ' ' ELSE '' END || $1::text $$;
CREATE FUNCTION pg_temp.jet_interval(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN lower($1) COLLATE "C" IN ('yyyy', 'q', 'm', 'y', 'd', 'w', 'ww', 'h', 'n', 's') THEN lower($1) COLLATE "C"
              ELSE pg_temp.jet_fail(5, 'Chiamata di routine o argomento non valido (' || $2 || ': intervallo ''' || $1 || ''').') END $$;
CREATE FUNCTION pg_temp.jet_dateadd(text, double precision, timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT $3 + round($2) * CASE pg_temp.jet_interval($1, 'DateAdd')
    WHEN 'yyyy' THEN interval '1 year' WHEN 'q' THEN interval '3 months' WHEN 'm' THEN interval '1 month'
    WHEN 'y' THEN interval '1 day' WHEN 'd' THEN interval '1 day' WHEN 'w' THEN interval '1 day'
    WHEN 'ww' THEN interval '1 week' WHEN 'h' THEN interval '1 hour' WHEN 'n' THEN interval '1 minute'
    WHEN 's' THEN interval '1 second' END $$;
CREATE FUNCTION pg_temp.jet_weekstart(timestamp, double precision) RETURNS date LANGUAGE sql IMMUTABLE AS $$
  SELECT $1::date - ((extract(dow FROM $1)::integer - (round($2)::integer - 1) + 7) % 7) $$;
CREATE FUNCTION pg_temp.jet_datediff(text, timestamp, timestamp, double precision DEFAULT 1, double precision DEFAULT 1) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE pg_temp.jet_interval($1, 'DateDiff')
    WHEN 'yyyy' THEN extract(year FROM $3)::integer - extract(year FROM $2)::integer
    WHEN 'q' THEN (extract(year FROM $3)::integer * 4 + extract(quarter FROM $3)::integer) - (extract(year FROM $2)::integer * 4 + extract(quarter FROM $2)::integer)
    WHEN 'm' THEN (extract(year FROM $3)::integer * 12 + extract(month FROM $3)::integer) - (extract(year FROM $2)::integer * 12 + extract(month FROM $2)::integer)
    WHEN 'y' THEN $3::date - $2::date
    WHEN 'd' THEN $3::date - $2::date
    WHEN 'w' THEN ($3::date - $2::date) / 7
    WHEN 'ww' THEN (pg_temp.jet_weekstart($3, $4) - pg_temp.jet_weekstart($2, $4)) / 7
    WHEN 'h' THEN (floor(extract(epoch FROM $3) / 3600) - floor(extract(epoch FROM $2) / 3600))::integer
    WHEN 'n' THEN (floor(extract(epoch FROM $3) / 60) - floor(extract(epoch FROM $2) / 60))::integer
    WHEN 's' THEN (floor(extract(epoch FROM $3)) - floor(extract(epoch FROM $2)))::integer END $$;
CREATE FUNCTION pg_temp.jet_week1(integer, integer, integer) RETURNS date LANGUAGE sql IMMUTABLE AS $$
  -- The first day of week 1 of year $1: the week holding 1 January ($3 = 1), the first week with
  -- four days of the year ($3 = 2) or the first whole week ($3 = 3); weeks start on day $2.
  SELECT CASE $3
    WHEN 2 THEN pg_temp.jet_weekstart(make_timestamp($1, 1, 4, 0, 0, 0), $2)
    WHEN 3 THEN pg_temp.jet_weekstart(make_timestamp($1, 1, 7, 0, 0, 0), $2)
    ELSE pg_temp.jet_weekstart(make_timestamp($1, 1, 1, 0, 0, 0), $2) END $$;
CREATE FUNCTION pg_temp.jet_datepart(text, timestamp, double precision DEFAULT 1, double precision DEFAULT 1) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE pg_temp.jet_interval($1, 'DatePart')
    WHEN 'yyyy' THEN extract(year FROM $2)::integer
    WHEN 'q' THEN extract(quarter FROM $2)::integer
    WHEN 'm' THEN extract(month FROM $2)::integer
    WHEN 'y' THEN extract(doy FROM $2)::integer
    WHEN 'd' THEN extract(day FROM $2)::integer
    WHEN 'w' THEN (extract(dow FROM $2)::integer - (round($3)::integer - 1) + 7) % 7 + 1
    WHEN 'ww' THEN CASE
      WHEN round($4) <> 1 AND $2::date >= pg_temp.jet_week1(extract(year FROM $2)::integer + 1, round($3)::integer, round($4)::integer)
        THEN 1
      WHEN $2::date >= pg_temp.jet_week1(extract(year FROM $2)::integer, round($3)::integer, round($4)::integer)
        THEN ($2::date - pg_temp.jet_week1(extract(year FROM $2)::integer, round($3)::integer, round($4)::integer)) / 7 + 1
      ELSE ($2::date - pg_temp.jet_week1(extract(year FROM $2)::integer - 1, round($3)::integer, round($4)::integer)) / 7 + 1 END
    WHEN 'h' THEN extract(hour FROM $2)::integer
    WHEN 'n' THEN extract(minute FROM $2)::integer
    WHEN 's' THEN floor(extract(second FROM $2))::integer END $$;
CREATE FUNCTION pg_temp.jet_datevalue(text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT to_date(split_part(btrim($1), ' ', 1), '@DATE@')::timestamp $$;
CREATE FUNCTION pg_temp.jet_datevalue(timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', $1) $$;
CREATE FUNCTION pg_temp.jet_weekday(timestamp, double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT (extract(dow FROM $1)::integer - (round($2)::integer - 1) + 7) % 7 + 1 $$;
)SQL";

// The names, types and domains the engine's tables use, made once per database. A role that may
// not create them (or a read-only connection) goes on: the tables of a database made by another
// role still open, and a CREATE TABLE that needs them fails with the server's clear error.
const char *const Objects = R"SQL(
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'lx_nocase') THEN
    CREATE COLLATION lx_nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'lx_yesno') THEN
    CREATE DOMAIN lx_yesno AS smallint;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'lx_byte') THEN
    CREATE DOMAIN lx_byte AS smallint CHECK (VALUE BETWEEN 0 AND 255);
  END IF;
  -- A Yes/No column keeps Jet's two values, 0 and -1: any other value written becomes -1
  -- (a trigger per column, made with the column, names it).
  IF NOT EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'lx_yesno_rows') THEN
    CREATE FUNCTION lx_yesno_rows() RETURNS trigger LANGUAGE plpgsql AS $f$
    DECLARE
      v jsonb := to_jsonb(NEW) -> TG_ARGV[0];
    BEGIN
      IF jsonb_typeof(v) = 'number' AND (v #>> '{}')::numeric NOT IN (0, -1) THEN
        NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], -1));
      END IF;
      RETURN NEW;
    END $f$;
  END IF;
EXCEPTION WHEN insufficient_privilege OR duplicate_object OR unique_violation OR read_only_sql_transaction THEN
  NULL;
END $$;
)SQL";

// Writes one character as it must appear inside a single-quoted SQL literal. A quote is doubled,
// so a separator of ' turns the literal '@DEC@' into '''' and the script still parses; any other
// character passes unchanged.
QString sqlText(QChar c)
{
    return c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c);
}

} // namespace

// Each call rebuilds the script from scratch, so a connection opened after a locale change gets
// the new separators and date order. The functions live in pg_temp, so the script has to run on
// every new connection. It uses CREATE FUNCTION without OR REPLACE, so running it twice on one
// connection fails on the first duplicate.
QString serverSessionFunctions()
{
    // Among the functions, jet_like turns a Jet pattern into an anchored regular expression. *
    // becomes .*, ? becomes ., # becomes [0-9], a bracket group is copied with a leading ! turned
    // into ^, [] matches those two characters literally, and backslash and regex metacharacters
    // are escaped. For example a*[!0-9]# becomes ^(a.*[^0-9][0-9])$. A [ with no closing ] raises
    // error 3075. Both sides are lowered under ICU rules, so the match ignores case; being STRICT,
    // it gives NULL when either argument is NULL.
    QString sql = QString::fromLatin1(Functions);
    // CStr is the Jet text of a value, as & writes it.
    QString cstr;
    // The script is cut at each ;\n. Once trimmed, the fragments that begin with the jet_text
    // header are exactly the six jet_text overloads. Each has a one-statement body with no inner
    // ;\n, so each fragment is one whole CREATE. trimmed() also drops the newline that opens the
    // raw string before the first statement. The plpgsql bodies that contain ;\n are split
    // mid-body, but no such piece starts with that header, so they are ignored here.
    for (const QString &statement : sql.split(QStringLiteral(";\n")))
        if (statement.trimmed().startsWith(QLatin1String("CREATE FUNCTION pg_temp.jet_text(")))
            cstr += QString(statement.trimmed()).replace(QStringLiteral("pg_temp.jet_text("), QStringLiteral("pg_temp.jet_cstr(")) + QStringLiteral(";\n");
    // The jet_cstr copies go at the end, before the placeholders are filled, so they get the same
    // separator and date substitutions as jet_text. Order matters for the rest of the script: a
    // SQL-language body is checked when it is created, so a function it calls (jet_fail, jet_text,
    // jet_cdbl, jet_weekstart, jet_week1) must be created earlier. Nothing in the script calls
    // jet_cstr, so it can come last.
    sql += cstr;
    const QChar dec = Locale::decimalSeparator();
    const QChar grp = Locale::groupSeparator();
    // The short date in the user's order (day first unless the locale writes the month first).
    const QString shortDate = Locale::current().dateFormat(QLocale::ShortFormat);
    // d is searched without regard to case but M only in upper case, because in a Qt format
    // lower-case m means minutes.
    const qsizetype d = shortDate.indexOf(QLatin1Char('d'), 0, Qt::CaseInsensitive);
    const qsizetype m = shortDate.indexOf(QLatin1Char('M'));
    // Examples: M/d/yy gives m 0 and d 2, so MM/DD/YYYY; dd/MM/yyyy gives d 0 and m 3, so
    // DD/MM/YYYY; yyyy-MM-dd gives m 5 and d 8, so MM/DD/YYYY as well. A format lacking M or d
    // falls back to DD/MM/YYYY.
    const QString date = (m >= 0 && d >= 0 && m < d) ? QStringLiteral("MM/DD/YYYY") : QStringLiteral("DD/MM/YYYY");
    // @DEC@ appears in jet_text for double precision, real and numeric, where the server's .
    // becomes this separator. It also appears in jet_cdbl(text), where this separator turns back
    // into . before the cast. With a comma, jet_text(2.5) yields 2,5; the numeric overload first
    // applies trim_scale, so 2.50 also shows as 2,5.
    sql.replace(QStringLiteral("@DEC@"), sqlText(dec));
    // @GRP@ appears only in jet_cdbl(text), which deletes it before turning @DEC@ into a point.
    // With . for groups and , for decimals, ' 1.234,5 ' is trimmed, becomes 1234,5 and then
    // 1234.5. jet_clng and jet_cint call jet_cdbl, so they read the same forms; a text that still
    // does not parse makes the cast raise the server's error.
    sql.replace(QStringLiteral("@GRP@"), sqlText(grp));
    // @DATE@ is a to_char/to_date pattern. jet_text(timestamp) writes only the date at midnight,
    // only HH24:MI:SS on the base day that jet_timeserial also starts from, and both otherwise.
    // jet_datevalue(text) reads the first space-separated word of the trimmed text with the same
    // pattern, so dates are read back in the order they are written.
    sql.replace(QStringLiteral("@DATE@"), date);
    // @MAXTEXT@ becomes the decimal value of MaxTextBytes, both as the limit and inside the
    // message text. jet_cat fails with 3035 when the byte total of its arguments is above it. It
    // returns NULL only when every argument is NULL; otherwise array_to_string skips the NULLs.
    // jet_space fails with 3035 above the limit and with 5 for a negative count.
    sql.replace(QStringLiteral("@MAXTEXT@"), QString::number(MaxTextBytes));
    // Errors from the script surface as exceptions whose message reads lx_error:<code>:<text>,
    // raised by jet_fail or directly in jet_like.
    return sql;
}

// Built once from the first serverSessionFunctions result. The counts stay valid whatever locale
// is current later, because the placeholders occur only inside bodies and never in a parameter
// list.
const QHash<QString, QSet<int>> &serverFunctionArities()
{
    // A function-local static initialised by a lambda runs once, even with concurrent first
    // callers, as the language guarantees.
    static const QHash<QString, QSet<int>> arities = [] {
        QHash<QString, QSet<int>> out;
        // Matches only headers (CREATE FUNCTION followed by pg_temp.jet_), not the pg_temp.jet_
        // calls inside bodies. [^)]* stops at the first ), which works because no parameter list
        // here contains parentheses. Every function is listed under the name after jet_, including
        // helpers such as fail, interval, weekstart and week1, as well as cstr.
        static const QRegularExpression re(QStringLiteral(R"(CREATE FUNCTION pg_temp\.jet_(\w+)\(([^)]*)\))"));
        auto it = re.globalMatch(serverSessionFunctions());
        while (it.hasNext()) {
            const auto m = it.next();
            const QString params = m.captured(2).trimmed();
            // Overloads share one key, so their counts merge: mid gets {2, 3}, weekday {1, 2},
            // instr {2, 3} and nz {1, 2}.
            QSet<int> &set = out[m.captured(1)];
            if (params.contains(QLatin1String("VARIADIC"))) {
                // In this script only jet_cat is VARIADIC. -1 alone marks it, since the count
                // below would see a single parameter.
                set.insert(-1);
                continue;
            }
            // A parameter count is the number of commas plus one; an empty list counts as 0 rather
            // than 1.
            const int n = params.isEmpty() ? 0 : static_cast<int>(params.count(QLatin1Char(','))) + 1;
            const int defaults = static_cast<int>(params.count(QLatin1String("DEFAULT")));
            // Defaults are trailing, so every count from n - defaults to n is accepted. datediff
            // has five parameters with two defaults, giving {3, 4, 5}; datepart gives {2, 3, 4}.
            for (int k = n - defaults; k <= n; ++k)
                set.insert(k);
        }
        return out;
    }();
    return arities;
}

// Objects checks each object by name alone in the catalogue before creating it, so running it on a
// database that already has them changes nothing. Its EXCEPTION clause covers the whole block, and
// any listed error is swallowed, including a duplicate when another connection creates the same
// object in between. PostgreSQL then undoes everything the block created before the error. lx_byte
// rejects values outside 0..255. lx_yesno_rows, given a column name as its trigger argument,
// rewrites any number other than 0 or -1 to -1 and leaves NULL as it is.
QString serverSharedObjects()
{
    return QString::fromLatin1(Objects);
}

} // namespace lx::db
