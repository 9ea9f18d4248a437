/*
 * Fills a combo box, whose popup is a tree view, from the device-tree model's flat entry list and
 * keeps the two in step. rebuild() turns each entry into an item and nests it under its parent
 * when the parent comes earlier in the list. It records each item's tree position in m_byEntry, so
 * an entry can be found by its model index. Model signals drive rebuild and follow, while the
 * operator's activation, arrow keys and chooseEntry go back to the model through select().
 * m_updating marks changes the box makes itself, so they are not taken as the operator's choice.
 */
#include "devicetreebox.h"

#include "deviceicons.h"
#include "devicetreemodel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>

namespace kesta {

namespace {

// The tree's items; an item's tooltip is asked of the device-tree model when
// shown, so it tells what the site knows at that moment.
class EntryItems : public QStandardItemModel
{
public:
    // Parented to the box, so the item model is deleted with it.
    explicit EntryItems(DeviceTreeBox *box)
        : QStandardItemModel(box)
        , m_box(box)
    {
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the tooltip role is asked of the device model; every other role comes from the
        // stored item data.
        if (role == Qt::ToolTipRole && m_box->devices()) {
            const QVariant entry = QStandardItemModel::data(index, DeviceTreeBox::kEntryRole);
            if (entry.isValid())
                return m_box->devices()->toolTip(entry.toInt());
        }
        return QStandardItemModel::data(index, role);
    }

private:
    DeviceTreeBox *m_box;
};

} // namespace

DeviceTreeBox::DeviceTreeBox(DeviceTreeModel *devices, QWidget *parent)
    : QComboBox(parent)
    , m_model(new EntryItems(this))
    , m_tree(new QTreeView(this))
{
    m_tree->setHeaderHidden(true);
    m_tree->setItemsExpandable(false);
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(16);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    setModel(m_model);
    setView(m_tree);
    setIconSize(QSize(16, 16));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    connect(this, &QComboBox::activated, this, &DeviceTreeBox::onActivated);
    setDevices(devices);
}

void DeviceTreeBox::setDevices(DeviceTreeModel *devices)
{
    // Drops every connection from the previous model to this box first, so its signals stop
    // arriving here.
    if (m_devices)
        disconnect(m_devices, nullptr, this, nullptr);
    m_devices = devices;
    if (m_devices) {
        connect(m_devices, &DeviceTreeModel::rebuilt, this, &DeviceTreeBox::rebuild);
        connect(m_devices, &DeviceTreeModel::selectionChanged, this, &DeviceTreeBox::follow);
        // When the model goes away, the box forgets the pointer and empties itself instead of
        // reading a dead model.
        connect(m_devices, &QObject::destroyed, this, [this] {
            m_devices = nullptr;
            rebuild();
        });
    }
    rebuild();
}

void DeviceTreeBox::rebuild()
{
    m_updating = true;
    // Done under m_updating, so the box's own index changes are not taken for the operator's.
    setCurrentIndex(-1);
    m_model->clear();
    m_byEntry.clear();
    if (m_devices) {
        const auto &entries = m_devices->entries();
        std::vector<QStandardItem *> items;
        items.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const DeviceEntry &e = entries[i];
            auto *item = new QStandardItem(DeviceIcons::icon(e.icon), e.text);
            item->setData(int(i), kEntryRole);
            if (e.data)
                item->setData(QVariant::fromValue<quint32>(*e.data), kSerialRole);
            item->setEditable(false);
            if (!e.selectable())
                item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            items.push_back(item);
            // A parent must come before its child; an entry whose parent is missing, itself or
            // later goes to the top level. For example, entries [hub, device with parent 0] give
            // the hub at the top and the device under it.
            if (e.parent >= 0 && size_t(e.parent) < i)
                items[size_t(e.parent)]->appendRow(item);
            else
                m_model->appendRow(item);
        }
        m_byEntry.reserve(items.size());
        // m_byEntry[i] is the tree position of entry i; modelIndexOf reads this map.
        for (QStandardItem *item : items)
            m_byEntry.push_back(item->index());
    }
    m_tree->expandAll();
    m_updating = false;
    // Shows the model's selection again, because clearing the items above dropped it.
    showEntry(m_devices ? m_devices->selectedIndex() : -1);
}

void DeviceTreeBox::follow(int index)
{
    showEntry(index);
}

QModelIndex DeviceTreeBox::modelIndexOf(int entry) const
{
    if (entry < 0 || size_t(entry) >= m_byEntry.size())
        return {};
    return m_byEntry[size_t(entry)];
}

void DeviceTreeBox::showEntry(int index)
{
    m_updating = true;
    const QModelIndex mi = modelIndexOf(index);
    // m_shown keeps the entry index, because the combo's own current index is only a row under one
    // parent.
    m_shown = mi.isValid() ? index : -1;
    if (!mi.isValid()) {
        setCurrentIndex(-1);
    } else {
        // QComboBox selects among the children of its root index.
        setRootModelIndex(mi.parent());
        setCurrentIndex(mi.row());
        // The root is reset afterwards, so the popup still shows the whole tree.
        setRootModelIndex(QModelIndex());
        m_tree->setCurrentIndex(mi);
    }
    m_updating = false;
    update();
}

int DeviceTreeBox::currentEntry() const
{
    // A cleared combo index wins over m_shown.
    return currentIndex() >= 0 ? m_shown : -1;
}

bool DeviceTreeBox::chooseEntry(int index)
{
    if (!m_devices || !modelIndexOf(index).isValid())
        return false;
    // If the model refuses, the box shows the model's selection again, which undoes the operator's
    // pick on screen.
    if (!m_devices->select(index)) {
        showEntry(m_devices->selectedIndex());
        return false;
    }
    // Shows what the model selected and only then tells listeners.
    showEntry(m_devices->selectedIndex());
    emit entryChosen(index);
    return true;
}

void DeviceTreeBox::onActivated()
{
    // Ignores activations that happen while the box itself is changing.
    if (m_updating)
        return;
    const QModelIndex mi = m_tree->currentIndex();
    // Reads the tree view's current index and not the combo row, because the row counts only
    // within one parent.
    const int entry = mi.isValid() ? mi.data(kEntryRole).toInt() : -1;
    if (entry < 0 || !chooseEntry(entry))
        showEntry(m_devices ? m_devices->selectedIndex() : -1);
}

void DeviceTreeBox::showPopup()
{
    // An empty tree never opens the popup.
    if (m_model->rowCount() == 0)
        return;
    m_tree->expandAll();
    QComboBox::showPopup();
    // After opening, the highlighted row moves to the model's selection.
    const QModelIndex cur = modelIndexOf(m_devices ? m_devices->selectedIndex() : -1);
    if (cur.isValid())
        m_tree->setCurrentIndex(cur);
}

void DeviceTreeBox::keyPressEvent(QKeyEvent *e)
{
    // Up/Down walk through the selectable entries in tree order.
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (!alt && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && m_devices) {
        const int step = e->key() == Qt::Key_Down ? 1 : -1;
        // Walks from the selection in the key's direction to the next selectable entry in list
        // order. For example, with entry 2 selected and entry 3 not selectable, Down chooses 4. At
        // either end nothing changes.
        for (int i = m_devices->selectedIndex() + step; i >= 0 && i < m_devices->count(); i += step) {
            if (m_devices->entries()[size_t(i)].selectable()) {
                chooseEntry(i);
                break;
            }
        }
        // The key is consumed even when no entry is found, so the combo's own Up/Down handling
        // never runs.
        e->accept();
        return;
    }
    // These keys are swallowed without any change of entry.
    if (!alt && (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown || e->key() == Qt::Key_Home
                 || e->key() == Qt::Key_End)) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool DeviceTreeBox::event(QEvent *e)
{
    // The closed box tells what the shown device is.
    if (e->type() == QEvent::ToolTip) {
        // The tooltip text is asked for at show time, so it fits the device's current state. With
        // nothing to say, any tooltip still showing is hidden.
        const QString tip = m_devices ? m_devices->toolTip(currentEntry()) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), tip, this);
        // Returning true keeps the combo's default tooltip handling from running.
        return true;
    }
    return QComboBox::event(e);
}

void DeviceTreeBox::wheelEvent(QWheelEvent *e)
{
    // Ignored wheel events pass to the parent, so scrolling a page over the box never changes the
    // device.
    e->ignore();
}

} // namespace kesta
