#pragma once
// Text that came from outside (a device, a names file, a key file, a site
// backup) as it may be shown on a terminal, in a table or in the log: every
// control character is made visible, so that none of it can move the cursor,
// set a window title, change colours or turn the text around.

#include <QString>
#include <QStringView>

namespace kesta {

// C0 controls and DEL become their Unicode control pictures ("␛", "␇", "␍",
// "␀", "␡"), C1 controls, line and paragraph separators and the bidirectional
// embeddings, overrides and isolates become "<U+XXXX>". Everything else is
// kept as it is.
QString visibleText(QStringView text);

// The same for a text of several lines (a message): its line breaks ("\n")
// stay, every other control character is made visible.
QString visibleLines(QStringView text);

// True when visibleText would change the text.
bool hasInvisibleCharacters(QStringView text);

} // namespace kesta
