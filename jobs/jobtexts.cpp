#include "jobs/jobtexts.h"

#include <array>

namespace LxJobsLib {

namespace {

constexpr int firstText = TxtSearchIn;
constexpr int lastText = TxtDeleteFailed;
using Table = std::array<const char16_t *, lastText - firstText + 1>;

// Texts 1000 to 1020 of each table. The English table keeps its own wording ("Dimension",
// "de default extension") as the applications have always shown it.
constexpr Table italian = {
    u"Cerca in:",
    u"Percorso:",
    u"Nome file:",
    u"Tipo file:",
    u"L'unità selezionata non è pronta.",
    u"Attenzione",
    u"L'estensione assegnata al file è diversa da quella di default.\nAssegnare l'estensione di default ?",
    u"Un file con lo stesso nome esiste già nella directory selezionata.\nSovrascriverlo ?",
    u"Il file selezionato non esiste",
    u"Nome",
    u"Dimensione",
    u"Tipo",
    u"Modificato",
    u"Solo files specifici (*.ppp)",
    u"Tutti i files (*.*)",
    u"Attenzione",
    u"Cancellare il progetto selezionato ?",
    u"Copia di ",
    u"Copia (%d) di %s",
    u"Impossibile copiare il progetto.",
    u"Impossibile cancellare il progetto.",
};

constexpr Table english = {
    u"Search in:",
    u"Path:",
    u"File name:",
    u"File Type:",
    u"Selected drive is not ready",
    u"Warning",
    u"The extension assigned to the file is different from the default one\nReplace it with de default extension ?",
    u"A file with the same name already exists in the selected directory.\nDo you want to overwrite it ?",
    u"Selected file doesn't exist",
    u"Name",
    u"Dimension",
    u"Type",
    u"Modified",
    u"Only specific files (*.ppp)",
    u"All files (*.*)",
    u"Warning",
    u"Do you want to delete selected project ?",
    u"Copy of ",
    u"Copy (%d) of %s",
    u"The project could not be copied.",
    u"The project could not be deleted.",
};

constexpr Table french = {
    u"Recherche in:",
    u"Chemin:",
    u"Nom de fichier:",
    u"Type de fichier:",
    u"Le lecteur sélectionné n'est pas prêt.",
    u"Avertissement",
    u"L'extension attribuée au fichier est différente de celle par défaut.\nAttribuer l'extension par défaut ?",
    u"Un fichier avec le même nom existe déjà dans l'annuaire choisi.\nVoulez-vous le recouvrir?",
    u"Le fichier sélectionné n'existe pas",
    u"Nom",
    u"Dimension",
    u"Type",
    u"Modifié",
    u"Seulement fichiers spécifiques (*.ppp)",
    u"Tous les fichiers (*.*)",
    u"Avertissement",
    u"Voulez-vous supprimer le projet choisi?",
    u"Copie de ",
    u"Copie (%d) de %s",
    u"Impossible de copier le projet.",
    u"Impossible de supprimer le projet.",
};

// The German and Spanish slots hold the English table with their own first text and
// "File type:" as the fourth.
const char16_t *slotText(const Table &base, int index, const char16_t *searchIn)
{
    if (index == 0)
        return searchIn;
    if (index == TxtFileType - firstText)
        return u"File type:";
    return base[std::size_t(index)];
}

} // namespace

bool hasLanguage(qint32 langOffset)
{
    return langOffset == 0 || langOffset == 1000 || langOffset == 2000 || langOffset == 3000
        || langOffset == 4000;
}

QString jobText(qint32 langOffset, int id)
{
    if (id < firstText || id > lastText)
        return {};
    const int i = id - firstText;
    switch (langOffset) {
    case 1000: return QString::fromUtf16(english[std::size_t(i)]);
    case 2000: return QString::fromUtf16(french[std::size_t(i)]);
    case 3000: return QString::fromUtf16(slotText(english, i, u"Search in:(de)"));
    case 4000: return QString::fromUtf16(slotText(english, i, u"Search in:(sp)"));
    default: return QString::fromUtf16(italian[std::size_t(i)]);
    }
}

QString copyNumberedName(qint32 langOffset, int number, const QString &name)
{
    // The pattern is printf-shaped; put the values in without reading anything else of it, so
    // a "%" inside the name stays as it is.
    const QString pattern = jobText(langOffset, TxtCopyNOf);
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == u'%' && i + 1 < pattern.size()) {
            const QChar c = pattern.at(i + 1);
            if (c == u'd') {
                out += QString::number(number);
                ++i;
                continue;
            }
            if (c == u's') {
                out += name;
                ++i;
                continue;
            }
        }
        out += pattern.at(i);
    }
    return out;
}

QStringList menuTexts(qint32 langOffset)
{
    Q_UNUSED(langOffset);
    return {QStringLiteral("&Elimina..."), QStringLiteral("&Copia"), QStringLiteral("&Incolla")};
}

} // namespace LxJobsLib
