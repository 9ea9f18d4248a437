#pragma once
// Titles shown whole: a dialog as narrow as its controls would have the
// window manager cut its title ("Выберите… доступа"); this widens it so that
// the title, the window's icon and its buttons fit in the title bar.

class QWidget;

namespace kesta {

// Sets the window's least width to what its title needs (no more than the
// screen's width), now and whenever it shows or its title changes.
void keepTitleWhole(QWidget *window);

} // namespace kesta
