#pragma once
// A device tree box (dvstree1, dvstree2): a drop-down whose popup is the tree
// of adapters and devices of the device-tree model. It follows the model
// (rebuilds and selection changes) and passes the operator's choice back to
// it, so every box shows the same selection. Each entry, and the closed box
// for the entry it shows, has a tooltip that says what the device is.

#include <QComboBox>

class QStandardItemModel;
class QTreeView;

namespace kesta {

class DeviceTreeModel;

class DeviceTreeBox : public QComboBox
{
    Q_OBJECT
public:
    // Item data: the model index of the entry.
    static constexpr int kEntryRole = Qt::UserRole + 1;
    // Item data: the device serial (absent for a hub).
    static constexpr int kSerialRole = Qt::UserRole + 2;

    explicit DeviceTreeBox(DeviceTreeModel *devices, QWidget *parent = nullptr);

    void setDevices(DeviceTreeModel *devices);
    DeviceTreeModel *devices() const { return m_devices; }

    QStandardItemModel *treeModel() const { return m_model; }
    QTreeView *treeView() const { return m_tree; }

    // Model index of the entry shown in the box; -1 when none.
    int currentEntry() const;
    // The operator's choice of an entry (model index): passes it to the
    // model; false (and nothing changes) for a hub or a bad index.
    bool chooseEntry(int index);
    // Index in the tree view of a model entry.
    QModelIndex modelIndexOf(int entry) const;

    // Opens only when the tree has entries (dvstree1DropDown).
    void showPopup() override;

signals:
    // The operator chose an entry (after the model took it).
    void entryChosen(int index);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    void rebuild();
    void follow(int index);
    void showEntry(int index);
    void onActivated();

    DeviceTreeModel *m_devices = nullptr;
    QStandardItemModel *m_model;
    QTreeView *m_tree;
    std::vector<QModelIndex> m_byEntry;
    bool m_updating = false;
    int m_shown = -1;
};

} // namespace kesta
