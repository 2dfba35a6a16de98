// Not API: the pictures of the product windows, drawn by the kit itself (logos, the web-link bullet,
// the studio window's icons).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace LxKit::windows::pictures {

// "About": the about window's logo band.
[[nodiscard]] QPixmap about(QSize size);
// "Splash": the splash and information windows' background picture.
[[nodiscard]] QPixmap splash(QSize size);
// The information window's background picture (texts on the left, the drawing low on the right).
[[nodiscard]] QPixmap info(QSize size);
// "PallBlu": the bullet of the web link.
[[nodiscard]] QPixmap pallBlu(int side);
// "Intest": the studio window's icon and the job-data icon (a sheet with a heading band).
[[nodiscard]] QPixmap intest(int side);
// "LockDoc1": the user-data icon (a sheet with a padlock).
[[nodiscard]] QPixmap lockDoc(int side);

} // namespace LxKit::windows::pictures
