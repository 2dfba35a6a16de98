#include "platform/core/error.h"

namespace lx {

Error::Error(int number, const QString &description, const QString &source)
    : m_number(number)
    , m_source(source)
    , m_description(description.isEmpty() ? standardText(number) : description)
{
    updateWhat();
}

void Error::setSource(const QString &source)
{
    m_source = source;
    updateWhat();
}

void Error::updateWhat()
{
    m_what = QStringLiteral("%1 [%2] %3").arg(m_number).arg(m_source, m_description).toUtf8();
}

QString Error::standardText(int number)
{
    switch (number) {
    case 3: return QStringLiteral("Return senza GoSub");
    case 5: return QStringLiteral("Chiamata di routine o argomento non validi");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Memoria esaurita");
    case 9: return QStringLiteral("Indice non incluso nell'intervallo");
    case 10: return QStringLiteral("Matrice fissa o temporaneamente bloccata");
    case 11: return QStringLiteral("Divisione per zero");
    case 13: return QStringLiteral("Tipo non corrispondente");
    case 18: return QStringLiteral("Richiesta di interruzione dell'utente");
    case 52: return QStringLiteral("Nome o numero di file non valido");
    case 53: return QStringLiteral("Impossibile trovare il file");
    case 75: return QStringLiteral("Errore di accesso al percorso/file");
    case 76: return QStringLiteral("Impossibile trovare il percorso");
    case 91: return QStringLiteral("Variabile oggetto o variabile del blocco With non impostata");
    case 94: return QStringLiteral("Utilizzo non valido di Null");
    case 424: return QStringLiteral("Necessario oggetto");
    case 438: return QStringLiteral("L'oggetto non supporta questa proprietà o metodo");
    case 457: return QStringLiteral("Chiave già associata a un elemento dell'insieme");
    default: return QStringLiteral("Errore definito dall'applicazione o dall'oggetto");
    }
}

void raise(int number, const QString &description, const QString &source)
{
    throw Error(number, description, source);
}

} // namespace lx
