#pragma once
// The named images of the device trees ("pr", "hub", "0", "0_", "1", "1_",
// "2", "2_") and the rename button ("rename"), drawn by the
// program itself.

#include <QIcon>

namespace kesta {

class DeviceIcons
{
public:
    // An empty icon for an unknown name.
    static QIcon icon(const QString &name);
};

} // namespace kesta
