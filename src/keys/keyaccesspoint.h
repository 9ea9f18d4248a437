#pragma once
// A box for the operator: text and title (empty for information boxes).

#include <QString>

namespace kesta::keys {

struct KeyMessage
{
    QString text;
    QString title;
    bool operator==(const KeyMessage &) const = default;
};

} // namespace kesta::keys
