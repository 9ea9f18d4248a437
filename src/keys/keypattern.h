#pragma once
// The search pattern of the key table: "*" + text + "*", matched against a
// cell's whole text without regard to letter case. In the text, "*" stands
// for any run of characters and "?" for any one character; everything else,
// spaces included, stands for itself.

#include <QString>
#include <QStringView>
#include <vector>

namespace kesta::keys {

class KeyPattern
{
public:
    explicit KeyPattern(QStringView text);

    bool matches(QStringView cell) const;
    // False when no text of plain digits (a key number) can fit.
    bool digitsCanFit() const { return m_digitsCanFit; }

private:
    struct Unit
    {
        char16_t c;
        bool any; // "?"
    };
    // Runs of units between the stars. The pattern starts and ends with a
    // star, so each run matches at its leftmost place after the previous one.
    std::vector<std::vector<Unit>> m_runs;
    bool m_digitsCanFit = true;
};

} // namespace kesta::keys
