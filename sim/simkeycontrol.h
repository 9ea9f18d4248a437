#pragma once
// Control-channel commands of the simulated key memories (sim/README.md):
//   keys SERIAL [list|fill N|add NUMBER[:TYPE]…|erase] [ap=N]
//   keyfault SERIAL …

#include <QString>
#include <QStringList>

namespace kesta::sim {

class SimDevice;

// Runs one "keys" or "keyfault" line (all its words) for the device; the
// reply is "ok" or "error: …", after any data lines.
QString keyControl(SimDevice &device, const QStringList &words);

} // namespace kesta::sim
