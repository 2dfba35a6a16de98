// Not API: the product windows behind LxCtrl's About, Splash*, Info* and DatiStudio members. Sizes
// and positions are given in twips and placed through the platform's twips-to-pixels conversion.
// Children carry stable object names (lblProductName, txtForm3, cmdOK ...).
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace LxKit::windows {

// The library's string table.
inline constexpr char16_t TextUserHeading[] = u"Programma dato in licenza a:";  // 2
inline constexpr char16_t TextVersion[] = u"Versione ";                         // 3
inline constexpr char16_t TextInformation[] = u"Informazioni su ";              // 4

// A caption argument: the string-table text when it is missing or blank.
[[nodiscard]] QString caption(const QString &given, const char16_t *fallback);
// The version label: prefix + " " + major.minor(.revision).
[[nodiscard]] QString versionLabel(const QString &prefix, int major, int minor, const int *revision);

// The texts of the about, splash and information windows.
struct ProductTexts
{
    QString title;        // the window caption (about window)
    QString code;
    QString description;
    QString version;      // the whole version label
    QString userHeading;
    QString studio;
    QString address;
    QString number;
    QString web;          // the address shown by the web link (empty: no link)
    QString pictureFile;  // a picture file to show instead of the built-in one, when it exists
};

// frmULxAbout: modal, OK (Enter, Esc) closes it; the address or its bullet opens the web site.
class AboutWindow : public QDialog
{
public:
    AboutWindow(const ProductTexts &texts, QWidget *parent = nullptr);
};

// frmULxSplash: shown without waiting until SplashClose; any key closes it.
class SplashWindow : public QDialog
{
public:
    explicit SplashWindow(const ProductTexts &texts, QWidget *parent = nullptr);
    void setUser(const QString &studio, const QString &address, const QString &number);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// frmULxInfo: borderless, sized to its picture; any key or a click on the picture closes it.
class InfoWindow : public QDialog
{
public:
    explicit InfoWindow(const ProductTexts &texts, QWidget *parent = nullptr);
    void setUser(const QString &studio, const QString &address, const QString &number);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// frmULxStudio: the user's studio data (read-only) and the job's studio name and address.
class StudioWindow : public QDialog
{
public:
    StudioWindow(const QString &studio, const QString &address, const QString &number, bool editable,
                 const QString &jobStudio, const QString &jobAddress, QWidget *parent = nullptr);

    // The changed mark: set by any change of a box, cleared by Annulla, Esc or closing.
    [[nodiscard]] bool changed() const { return m_changed; }
    [[nodiscard]] QString jobStudio() const;
    [[nodiscard]] QString jobAddress() const;

    // The OK button: checks the job boxes, shows what is missing with style "x" and stays open,
    // or closes the window.
    void confirm();
    void copyUserData();

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_boxes[5] = {};
    QString m_userStudio, m_userAddress;
    bool m_changed = false;
};

// The splash and information windows opened with SplashOpen and InfoOpen, until their close call
// (or the user closes them).
QPointer<SplashWindow> &currentSplash();
QPointer<InfoWindow> &currentInfo();

// Keeps the window up until `seconds` have passed since `start` (seconds since midnight, as
// Elapsed counts them), at most 2 seconds from `start`, letting paint and timer events run.
void holdUntil(float start, double seconds);

} // namespace LxKit::windows
