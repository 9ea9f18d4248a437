#pragma once
// Compares the live site with a backup: devices missing or new, type or
// access-point mode changed, each configuration field that differs (with
// the labels of the device's page), working modes, names, and keys added and
// removed per key memory (counts and the first few numbers). Reads only.
//
//   SiteDiff diff(link);
//   diff.run(*SiteFile::read(dir), dir, options);
//   diff.results(): Same, Differs (lines: one difference each), Missing, New

#include "siteoperation.h"
#include "sitesnapshot.h"

namespace kesta::ops {

class SiteDiff : public SiteOperation
{
    Q_OBJECT
public:
    struct Options
    {
        QList<quint32> only; // backup serials to compare; empty: all, and devices new on the site
        bool keys = true;    // false: key memories are not compared
    };

    // How many key numbers a difference line lists.
    static constexpr int kListedKeys = 5;

    explicit SiteDiff(const SiteLink &link, QObject *parent = nullptr);

    void run(const SiteSnapshot &backup, const QString &dir, const Options &options);
};

} // namespace kesta::ops
