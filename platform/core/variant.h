// lx::Variant: the tagged value that crosses the components' interfaces, with the classic type
// codes, conversions, error numbers, comparison, arrays with lower bounds and an object slot.
#pragma once

#include <QPointer>
#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace lx {

// Classic type codes (VarType). An array's code is vbArray + the element code.
enum VarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbDecimal = 14,
    vbByte = 17,
    vbArray = 8192,
};

// Fixed-point money: the value times 10000, in 64 bits.
struct Currency
{
    std::int64_t scaled = 0;
    [[nodiscard]] double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
};

// Decimal: a 96-bit integer mantissa with a scale of 0 to 28 decimals.
struct Decimal
{
    __extension__ using Int128 = __int128;
    Int128 mantissa = 0;
    int scale = 0;

    [[nodiscard]] double toDouble() const;
    [[nodiscard]] QString toString(QChar decimalPoint = QLatin1Char('.')) const;
    // Parses [-]digits[.digits] (point as separator). Returns nullopt when the text is not of
    // that form or does not fit 96 bits.
    [[nodiscard]] static std::optional<Decimal> parse(QStringView text);
    // Nearest decimal with at most 15 significant digits; error 6 beyond the 96-bit range.
    [[nodiscard]] static Decimal fromDouble(double value);
    friend bool operator==(const Decimal &a, const Decimal &b);
};

// Base of everything that can sit in a variant's object slot (collections, recordsets, ...).
class Object
{
public:
    virtual ~Object();
};

class Variant;

// A multi-dimensional array with a lower and upper bound per dimension. The first index varies
// fastest. A typed array converts what is stored into its element type.
class Array
{
public:
    struct Bounds
    {
        int lower = 0;
        int upper = -1;
        // Computed in 64 bits: bounds at the ends of the 32-bit range span more than an int.
        [[nodiscard]] std::int64_t count() const
        {
            return upper >= lower ? std::int64_t(upper) - lower + 1 : 0;
        }
    };

    // The most cells an array may hold (4 GiB of variants); a larger one is error 7.
    static constexpr std::int64_t MaxCells = std::int64_t(1) << 27;

    // Errors: 9 for no dimension, more than 60, or an upper bound more than one below its lower
    // bound; 7 when the cells are more than MaxCells (or cannot be allocated).
    Array(VarType elementType, std::vector<Bounds> bounds);
    // An array of the given bounds that takes over the cells (in storage order, the first index
    // varying fastest), each converted to the element type as setFlat would. Error 9 when the
    // number of cells does not match the bounds.
    Array(VarType elementType, std::vector<Bounds> bounds, std::vector<Variant> &&cells);

    [[nodiscard]] VarType elementType() const { return m_elementType; }
    [[nodiscard]] int dimensions() const { return static_cast<int>(m_bounds.size()); }
    // LBound/UBound with the dimension counted from 1; error 9 for a missing dimension.
    [[nodiscard]] int lbound(int dimension = 1) const;
    [[nodiscard]] int ubound(int dimension = 1) const;
    [[nodiscard]] std::size_t size() const;   // defined below, where Variant is complete

    // Element access by indices; error 9 when the count or a value is out of range.
    [[nodiscard]] const Variant &at(const std::vector<int> &indices) const;
    void set(const std::vector<int> &indices, const Variant &value);
    // Flat access in storage order.
    [[nodiscard]] const Variant &flat(std::size_t i) const;
    void setFlat(std::size_t i, const Variant &value);

    // ReDim: new bounds; with preserve the elements whose indices exist in both shapes keep
    // their values, the others start at the element type's zero value.
    void resize(std::vector<Bounds> bounds, bool preserve);

private:
    [[nodiscard]] static std::size_t checkedCount(const std::vector<Bounds> &bounds);
    [[nodiscard]] std::size_t offset(const std::vector<int> &indices) const;
    [[nodiscard]] Variant zero() const;

    VarType m_elementType;
    std::vector<Bounds> m_bounds;
    std::vector<Variant> m_data;
};

class Variant
{
public:
    struct NullValue { friend bool operator==(NullValue, NullValue) { return true; } };
    struct DateValue { double serial = 0; friend bool operator==(DateValue a, DateValue b) { return a.serial == b.serial; } };
    struct ErrorValue { std::int32_t code = 0; friend bool operator==(ErrorValue a, ErrorValue b) { return a.code == b.code; } };
    struct ObjectRef
    {
        std::shared_ptr<Object> object;
        QPointer<QObject> qobject;
        friend bool operator==(const ObjectRef &a, const ObjectRef &b)
        {
            return a.object == b.object && a.qobject == b.qobject;
        }
    };

    Variant() = default;                       // Empty
    Variant(std::int16_t v) : m_v(v) {}        // Integer
    Variant(std::int32_t v) : m_v(v) {}        // Long
    Variant(float v) : m_v(v) {}               // Single
    Variant(double v) : m_v(v) {}              // Double
    Variant(Currency v) : m_v(v) {}
    Variant(Decimal v) : m_v(std::make_shared<const Decimal>(v)) {}
    Variant(bool v) : m_v(v) {}                // Boolean
    Variant(std::uint8_t v) : m_v(v) {}        // Byte
    Variant(const QString &v) : m_v(v) {}      // String
    Variant(QString &&v) : m_v(std::move(v)) {}
    Variant(const char16_t *v) : m_v(QString::fromUtf16(v)) {}
    Variant(QLatin1StringView v) : m_v(QString(v)) {}
    // A narrow literal, or any other pointer, would otherwise become a Boolean through the
    // pointer conversion: a pointer is never a value.
    Variant(const char *) = delete;
    template <typename T>
    Variant(T *) = delete;
    Variant(std::nullptr_t) = delete;
    Variant(Array a) : m_v(std::make_shared<Array>(std::move(a))) {}
    // Null and a date, also made in place by these (as in a vector's emplace_back).
    explicit Variant(NullValue v) : m_v(v) {}
    explicit Variant(DateValue v) : m_v(v) {}

    [[nodiscard]] static Variant null() { return Variant(NullValue{}); }
    [[nodiscard]] static Variant date(double serial) { return Variant(DateValue{serial}); }
    [[nodiscard]] static Variant error(std::int32_t code) { Variant v; v.m_v = ErrorValue{code}; return v; }
    [[nodiscard]] static Variant object(std::shared_ptr<Object> o);
    [[nodiscard]] static Variant qobject(QObject *o);
    // Nothing: an object variant with no object.
    [[nodiscard]] static Variant nothing();
    // A new array of the given element type and bounds, elements at their zero value.
    [[nodiscard]] static Variant array(VarType elementType, std::vector<Array::Bounds> bounds);
    // A one-dimensional variant array from 0 holding the values.
    [[nodiscard]] static Variant list(std::vector<Variant> values);

    // Copying copies an array's elements (arrays have value semantics) lazily, on first write.
    Variant(const Variant &) = default;
    Variant(Variant &&) noexcept = default;
    Variant &operator=(const Variant &) = default;
    Variant &operator=(Variant &&) noexcept = default;

    [[nodiscard]] VarType type() const;
    [[nodiscard]] bool isEmpty() const { return std::holds_alternative<std::monostate>(m_v); }
    [[nodiscard]] bool isNull() const { return std::holds_alternative<NullValue>(m_v); }
    [[nodiscard]] bool isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(m_v); }
    [[nodiscard]] bool isObject() const { return std::holds_alternative<ObjectBox>(m_v); }
    [[nodiscard]] bool isNothing() const;
    // True for the numeric kinds (integer, long, single, double, currency, decimal, byte, boolean).
    [[nodiscard]] bool isNumber() const;
    [[nodiscard]] bool isString() const { return std::holds_alternative<QString>(m_v); }
    [[nodiscard]] bool isDate() const { return std::holds_alternative<DateValue>(m_v); }

    // Classic conversions. Errors: 94 for Null, 13 for a kind that does not convert (objects,
    // arrays, non-numeric text), 6 when the value does not fit. Integer kinds round half to even.
    [[nodiscard]] QString toString() const;        // CStr, under the current locale
    [[nodiscard]] double toDouble() const;         // CDbl
    [[nodiscard]] float toSingle() const;          // CSng
    [[nodiscard]] std::int32_t toLong() const;     // CLng
    [[nodiscard]] std::int16_t toInteger() const;  // CInt
    [[nodiscard]] std::uint8_t toByte() const;     // CByte
    [[nodiscard]] Currency toCurrency() const;     // CCur
    [[nodiscard]] Decimal toDecimal() const;       // CDec
    [[nodiscard]] bool toBool() const;             // CBool
    [[nodiscard]] double toDate() const;           // CDate, as a day serial
    // Converts to the given scalar type code (what a typed array or field stores).
    [[nodiscard]] Variant convertTo(VarType type) const;

    // Raw access (no conversion); nullptr when the variant holds another kind.
    [[nodiscard]] const Array *arrayValue() const;
    [[nodiscard]] Array *arrayValue();          // detaches a shared array first
    [[nodiscard]] std::shared_ptr<Object> objectValue() const;
    [[nodiscard]] QObject *qobjectValue() const;
    [[nodiscard]] std::int32_t errorCode() const;   // CVErr's code; 0 unless vbError

    // Element access on an array variant; error 13 when this is not an array, 9 out of range.
    [[nodiscard]] const Variant &operator()(std::initializer_list<int> indices) const;
    void setAt(std::initializer_list<int> indices, const Variant &value);

    // Comparison with the classic variant rules: numbers (dates, booleans, Empty) numerically,
    // text by character codes (or without regard to case when textCompare), a number below any
    // text. nullopt when either side is Null. Error 13 for objects and arrays.
    [[nodiscard]] static std::optional<int> compare(const Variant &a, const Variant &b, bool textCompare = false);
    // Same kind of value and same content (Null equals Null); no errors.
    [[nodiscard]] bool identical(const Variant &other) const;

    friend bool operator==(const Variant &a, const Variant &b) { return a.identical(b); }

private:
    // The rare wide kinds (decimals, object references) sit behind a shared pointer to an
    // immutable value so that a variant stays as small as a QString plus its tag.
    using DecimalBox = std::shared_ptr<const Decimal>;
    using ObjectBox = std::shared_ptr<const ObjectRef>;
    using Storage = std::variant<std::monostate, NullValue, std::int16_t, std::int32_t, float, double,
                                 Currency, DateValue, QString, ObjectBox, ErrorValue, bool, DecimalBox,
                                 std::uint8_t, std::shared_ptr<Array>>;
    Storage m_v;
};

inline std::size_t Array::size() const
{
    return m_data.size();
}

// IsNumeric / IsDate under the current locale.
[[nodiscard]] bool IsNumeric(const Variant &v);
[[nodiscard]] bool IsDate(const Variant &v);

// Text to number under the current locale (blanks around, sign, grouping separators,
// decimal separator, exponent, currency symbol, "&H"/"&O" prefixes). nullopt when not numeric.
[[nodiscard]] std::optional<double> parseLocaleNumber(QStringView text);
// Text to day serial under the current locale, as IsDate and CDate read dates. nullopt when the
// text is not a date.
[[nodiscard]] std::optional<double> parseLocaleDate(QStringView text);

// Round half to even to a whole number.
[[nodiscard]] double roundHalfEven(double v);

} // namespace lx
