// Device tree boxes bound to the device-tree model: entries, icons, hub entries not
// selectable, selection shared by both boxes, drop-down only with entries, and
// the tooltip that says what each entry is.

#include "comexchange.h"
#include "devicetreebox.h"
#include "devicetreemodel.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

using namespace kesta;

namespace {

// Discards every log line it is given.
struct NullLog : SysLogSink
{
    void addLine(const QString &, SysColor) override {}
};

// Builds a hub adapter of type 259 whose devices are given as serial, type, hub-table byte and
// access-point mode; each device records the hub's serial as its adapter.
std::unique_ptr<Adapter> hub(quint32 serial, std::initializer_list<std::tuple<quint32, quint16, quint8, quint8>> devs)
{
    auto r = std::make_unique<Adapter>();
    r->kind = Adapter::Kind::Hub;
    r->serial = serial;
    r->type = 259;
    for (const auto &[sn, type, pn, md] : devs) {
        Device d;
        d.serial = sn;
        d.type = type;
        d.hubTableByte = pn;
        d.accessPointMode = md;
        d.adapterSerial = serial;
        r->devices.push_back(d);
    }
    return r;
}

// Builds an adapter with one device made from the adapter's own serial, type and mode, so the
// adapter stands for itself in the tree.
std::unique_ptr<Adapter> single(quint32 serial, quint16 type, quint8 mode)
{
    auto r = std::make_unique<Adapter>();
    r->serial = serial;
    r->type = type;
    r->mode = mode;
    r->devices.push_back({serial, type, mode, true, std::nullopt, 0, serial});
    return r;
}

} // namespace

class TestDeviceTreeBox : public QObject
{
    Q_OBJECT

    NullLog log;

private slots:
    void entriesAndSelection()
    {
        DeviceRegistry devices;
        // Flat entries: 0 is the hub, 1 and 2 are its devices, 3 is the type-262 adapter and 4 the
        // type-257 adapter; box entries use these indexes even though the tree has three roots.
        devices.addAdapter(hub(0x00A10000, {{0x00000101, 260, 1, 2}, {0x00000102, 263, 0, 0}}));
        devices.addAdapter(single(0x00B20000, 262, 0));
        devices.addAdapter(single(0x00C30000, 257, 1));
        DeviceTreeModel reg(&devices, nullptr);
        // The names loader gives 0x00000102 a name, which is shown in place of its serial.
        reg.setNamesLoader([] { return std::vector<DeviceName>{{0x00000102, QStringLiteral("Вход")}}; });
        DeviceTreeBox box1(&reg), box2(&reg);
        box1.setObjectName(QStringLiteral("dvstree1"));
        box2.setObjectName(QStringLiteral("dvstree2"));
        // Both boxes exist before the rebuild, so both fill from the same rebuild.
        reg.rebuild();

        // Tree shape: hub at the root with its two devices, then the converter and the single device.
        QStandardItemModel *m = box1.treeModel();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->item(0)->text(), QStringLiteral("RAV2IDI_00A10000"));
        QCOMPARE(m->item(0)->rowCount(), 2);
        QCOMPARE(m->item(0)->child(0)->text(), QStringLiteral("00000101"));
        QCOMPARE(m->item(0)->child(1)->text(), QStringLiteral("Вход"));
        QCOMPARE(m->item(1)->text(), QStringLiteral("DIRUvIdoruvivo_00B20000"));
        QCOMPARE(m->item(2)->text(), QStringLiteral("00C30000"));
        QVERIFY(!(m->item(0)->flags() & Qt::ItemIsSelectable));
        QVERIFY(!(m->item(0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(m->item(0)->child(0)->flags() & Qt::ItemIsSelectable);
        for (QStandardItem *it : {m->item(0), m->item(0)->child(0), m->item(0)->child(1), m->item(1), m->item(2)})
            QVERIFY2(!it->icon().isNull(), qPrintable(it->text()));

        // The first device entry is chosen, never the hub.
        QCOMPARE(reg.selectedIndex(), 1);
        // The rebuild selects entry 1, the first device, and skips the hub at 0.
        QCOMPARE(box1.currentText(), QStringLiteral("00000101"));
        QCOMPARE(box2.currentEntry(), 1);

        // The operator's choice in the second box shows in the first (through the model).
        QVERIFY(box2.chooseEntry(2));
        // The choice goes into the shared model, and the other box follows from there.
        QCOMPARE(reg.selectedIndex(), 2);
        QCOMPARE(box1.currentText(), QStringLiteral("Вход"));
        QCOMPARE(box1.currentEntry(), 2);
        QCOMPARE(reg.selectedType(), quint16(263));

        // A hub entry can't be chosen; the selection stays.
        QVERIFY(!box1.chooseEntry(0));
        QCOMPARE(reg.selectedIndex(), 2);
        QCOMPARE(box1.currentText(), QStringLiteral("Вход"));

        QVERIFY(box1.chooseEntry(3));
        QCOMPARE(box2.currentText(), QStringLiteral("DIRUvIdoruvivo_00B20000"));
        QCOMPARE(reg.selectedType(), quint16(262));

        // A rebuild keeps the chosen device.
        reg.rebuild();
        // The rebuild keeps the chosen device selected instead of falling back to entry 1.
        QCOMPARE(box2.currentText(), QStringLiteral("DIRUvIdoruvivo_00B20000"));
    }

    // Choosing through the popup as the operator does: clicking a child item.
    void popupClick()
    {
        DeviceRegistry devices;
        devices.addAdapter(hub(0x00A10000, {{0x00000101, 260, 1, 2}, {0x00000102, 263, 0, 0}}));
        DeviceTreeModel reg(&devices, nullptr);
        DeviceTreeBox box(&reg);
        reg.rebuild();
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QTreeView *tree = box.treeView();
        QTRY_VERIFY(tree->isVisible());
        // Entry 2 maps to the hub's second child; scrolling first keeps its rectangle inside the
        // viewport so the click lands on it.
        const QModelIndex child = box.modelIndexOf(2);
        tree->scrollTo(child);
        const QPoint p = tree->visualRect(child).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, p);
        QTRY_COMPARE(reg.selectedIndex(), 2);
        QCOMPARE(box.currentText(), QStringLiteral("00000102"));

        // Clicking the hub changes nothing.
        box.showPopup();
        QTRY_VERIFY(tree->isVisible());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(box.modelIndexOf(0)).center());
        // Nothing is expected to change, so there is no condition to wait for; pending events are
        // processed once before the check.
        QCoreApplication::processEvents();
        QCOMPARE(reg.selectedIndex(), 2);
        box.hidePopup();
    }

    void dropDownOnlyWithEntries()
    {
        DeviceRegistry devices;
        DeviceTreeModel reg(&devices, nullptr);
        DeviceTreeBox box(&reg);
        reg.rebuild();
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QCoreApplication::processEvents();
        // With no entries the popup does not open, nothing is current and the text is empty.
        QVERIFY(!box.treeView()->isVisible());
        QCOMPARE(box.currentEntry(), -1);
        QVERIFY(box.currentText().isEmpty());
    }

    // Every entry's tooltip: what it is in words, where it is reached; the
    // working mode once an operation has learnt it.
    void toolTips_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("tip");
        QTest::newRow("hub") << 0 << "Концентратор 00A10000\nУстройств за ним: 2\nПорт: /dev/ttyACM0";
        QTest::newRow("two access points, line 2")
            << 1 << "Серийный номер: 00000101\nТип: контроллер ТД (260)\nТочки доступа: 2 ТД\n"
                    "Линия CAN концентратора: 2\nКонцентратор: 00A10000, порт /dev/ttyACM0";
        QTest::newRow("named, line 1")
            << 2 << "Имя: Вход\nСерийный номер: 00000102\nТип: контроллер ТД (263)\nТочки доступа: —\n"
                    "Линия CAN концентратора: 1\nКонцентратор: 00A10000, порт /dev/ttyACM0";
        QTest::newRow("converter adapter") << 3 << "Серийный номер: 00B20000\nТип: конвертер (262)\nПорт: /dev/ttyACM1";
        QTest::newRow("controller on its adapter")
            << 4 << "Серийный номер: 00C30000\nТип: контроллер (257)\nПорт: /dev/ttyACM2";
    }
    void toolTips()
    {
        QFETCH(int, entry);
        QFETCH(QString, tip);
        DeviceRegistry devices;
        // Sets the port name on an adapter before it is added to the registry.
        auto withPort = [](std::unique_ptr<Adapter> a, const char *port) {
            a->portName = QString::fromLatin1(port);
            return a;
        };
        devices.addAdapter(withPort(hub(0x00A10000, {{0x00000101, 260, 1, 2}, {0x00000102, 263, 0, 0}}), "/dev/ttyACM0"));
        devices.addAdapter(withPort(single(0x00B20000, 262, 0), "/dev/ttyACM1"));
        devices.addAdapter(withPort(single(0x00C30000, 257, 0), "/dev/ttyACM2"));
        DeviceTreeModel reg(&devices, nullptr);
        reg.setNamesLoader([] { return std::vector<DeviceName>{{0x00000102, QStringLiteral("Вход")}}; });
        DeviceTreeBox box(&reg);
        reg.rebuild();
        QCOMPARE(reg.toolTip(entry), tip);
        QCOMPARE(box.modelIndexOf(entry).data(Qt::ToolTipRole).toString(), tip);
        // A working mode read or written later shows without a rebuild.
        if (const std::optional<quint32> serial = reg.entries()[size_t(entry)].data) {
            // Only entries that carry a serial get the working-mode check; mode 3 must appear in
            // the tooltip without a rebuild.
            QVERIFY(devices.setWorkingMode(*serial, 3));
            QVERIFY(box.modelIndexOf(entry).data(Qt::ToolTipRole).toString().contains(QStringLiteral("\nРежим работы: Закрыто\n")));
        }
    }

    void icons_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"pr", "hub", "0", "0_", "1", "1_", "2", "2_"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void icons()
    {
        QFETCH(QString, name);
        DeviceRegistry devices;
        // Icons follow the entry: "2"/"1" by the hub-table byte, "_" when an access-point mode is reported.
        devices.addAdapter(hub(0x1, {{0x11, 260, 1, 0}, {0x12, 260, 1, 2}, {0x13, 260, 0, 0}, {0x14, 260, 0, 1}}));
        devices.addAdapter(single(0x2, 262, 0));
        devices.addAdapter(single(0x3, 257, 0));
        devices.addAdapter(single(0x4, 260, 1));
        DeviceTreeModel reg(&devices, nullptr);
        DeviceTreeBox box(&reg);
        reg.rebuild();
        // Entry order after the rebuild is the hub, its four devices, then the three single
        // adapters. Traced: 0x11 with byte 1 and mode 0 gives 2, 0x12 with mode 2 gives 2_, 0x13
        // with byte 0 gives 1, 0x14 gives 1_, the type-262 adapter gives pr, and the adapters with
        // mode 0 and mode 1 give 0 and 0_.
        const QStringList expected = {"hub", "2", "2_", "1", "1_", "pr", "0", "0_"};
        const int entry = int(expected.indexOf(name));
        QCOMPARE(reg.entries()[size_t(entry)].icon, name);
        // Each icon is rendered at 16 by 16 and compared as an image, so two names that share one
        // picture make the test fail.
        const QImage img = box.modelIndexOf(entry).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        QVERIFY(!img.isNull());
        // Each name has its own picture.
        for (int other = 0; other < expected.size(); ++other) {
            if (other == entry)
                continue;
            const QImage o = box.modelIndexOf(other).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
            QVERIFY2(o != img, qPrintable(expected[other]));
        }
    }
};

QTEST_MAIN(TestDeviceTreeBox)
#include "tst_devicetreebox.moc"
