/*
 * Builds the configuration page and binds the two door forms m_ap1 and m_ap2 to their two
 * DoorPageView pages, which act as the page's model of access points 1 and 2. Each rule handler
 * works in the same order: syncFromWidgets copies the widgets into the forms, a door:: rule
 * changes the forms, and showForms writes them back. Device operations go through
 * m_ctx.exchange->SendToComPort while a BusyGuard is held, and configproto parses the answers.
 * Failures open an error prompt, and successes add a white system-log line. door::selectPage
 * chooses which page is shown from the device type and mode, and m_shown remembers the last device
 * prepared so a repeated selection keeps unsaved edits.
 */
#include "configpage.h"

#include "busyguard.h"
#include "comexchange.h"
#include "configprotocol.h"
#include "deviceregistry.h"
#include "devicetreemodel.h"
#include "devicerenamer.h"
#include "devicetreebox.h"
#include "discovery.h"
#include "doorpageview.h"
#include "hexcodec.h"
#include "prompt.h"
#include "protocol.h"
#include "syslog.h"
#include "tform5.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesta {

using namespace configproto;

namespace {
// Title and body of the fire-group help that Label38Click shows through the prompt.
const QString kFireHelpTitle = QStringLiteral("Номер группы пожарной тревоги");
const QString kFireHelpText = QStringLiteral(
    "В случае срабатывании пожарной тревоги на одном из контроллеров, все контроллеры с таким же номером группы в "
    "пределах одного сегмента CAN-шины будут также оповещены.\r\n\r\nНомер группы \"0\" — контроллер не участвует в "
    "групповом оповещении.");
// Log prefixes for a successful read or write; callers append the device name, the closing quote
// and, when the selector is shown, the access-point suffix.
const QString kReadLog = QStringLiteral("Конфигурация успешно считана из контроллера \"");
const QString kWriteLog = QStringLiteral("Конфигурация успешно записана в контроллер \"");
} // namespace

// Both forms start from the door initial values; the constructor ends with showForms so the pages
// show them before any device is read.
ConfigPage::ConfigPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_ap1(door::initialAp1())
    , m_ap2(door::initialAp2())
{
    setObjectName(QStringLiteral("TabSheet1"));

    // Device bar.
    auto *devLabel = new QLabel(QStringLiteral("Выбранное устройство:"), this);
    m_tree = new DeviceTreeBox(ctx.tree, this);
    m_tree->setObjectName(QStringLiteral("dvstree1"));
    m_tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_rename18 = new QPushButton(QStringLiteral("..."), this);
    m_rename18->setObjectName(QStringLiteral("Button18"));
    m_rename18->setToolTip(QStringLiteral("Изменить имя устройства"));
    m_rename18->setFixedWidth(32);
    m_ap23 = new QToolButton(this);
    m_ap23->setObjectName(QStringLiteral("Button23"));
    m_ap23->setToolTip(QStringLiteral("количество точек доступа"));
    m_ap23->setText(QStringLiteral("1/2"));
    // Stays disabled until dvstree1Change enables it from the page choice.
    m_ap23->setEnabled(false);
    m_signal10 = new QToolButton(this);
    m_signal10->setObjectName(QStringLiteral("Button10"));
    m_signal10->setToolTip(QStringLiteral("Светозвуковая сигнализация"));
    m_signal10->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));

    // Holds the access-point selector; its explicit visibility is what selectorShown reads, so
    // while it is hidden every operation targets access point 1.
    m_panel8 = new QFrame(this);
    m_panel8->setObjectName(QStringLiteral("Panel8"));
    auto *pl = new QHBoxLayout(m_panel8);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    m_speed1 = new QToolButton(m_panel8);
    m_speed1->setObjectName(QStringLiteral("SpeedButton1"));
    m_speed1->setText(QStringLiteral("точка доступа № 1"));
    m_speed2 = new QToolButton(m_panel8);
    m_speed2->setObjectName(QStringLiteral("SpeedButton2"));
    m_speed2->setText(QStringLiteral("Точка доступа № 2"));
    // An exclusive group, so exactly one of the two access-point buttons is checked at any time.
    auto *group = new QButtonGroup(m_panel8);
    group->setExclusive(true);
    for (QToolButton *b : {m_speed1, m_speed2}) {
        b->setCheckable(true);
        b->setAutoRaise(false);
        group->addButton(b);
        pl->addWidget(b);
    }
    m_speed1->setChecked(true);
    m_panel8->setVisible(false);
    // Both buttons go to SpeedButton1Click, and the flag picks access point 2.
    connect(m_speed1, &QToolButton::clicked, this, [this] { SpeedButton1Click(false); });
    connect(m_speed2, &QToolButton::clicked, this, [this] { SpeedButton1Click(true); });

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(devLabel);
    bar->addWidget(m_tree, 1);
    bar->addWidget(m_rename18);
    bar->addWidget(m_ap23);
    bar->addWidget(m_signal10);

    // Configuration pages; the tabs are never shown, page selection picks one.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl2"));
    // With the tab bar hidden, the shown page changes only through setCurrentWidget calls in this
    // class.
    m_tabs->tabBar()->hide();
    // The flag is false for the access point 1 view and true for the access point 2 view.
    m_page1 = new DoorPageView(false, m_tabs);
    m_page2 = new DoorPageView(true, m_tabs);
    m_page3 = new QWidget(m_tabs);
    m_page3->setObjectName(QStringLiteral("TabSheet8"));
    m_page4 = new QWidget(m_tabs);
    m_page4->setObjectName(QStringLiteral("TabSheet9"));
    auto *p4 = new QVBoxLayout(m_page4);
    p4->addStretch(1);
    m_button25 = new QPushButton(QStringLiteral("Получить и изменить режим работы контроллера"), m_page4);
    m_button25->setObjectName(QStringLiteral("Button25"));
    auto *b25row = new QHBoxLayout;
    b25row->addStretch(1);
    b25row->addWidget(m_button25);
    p4->addLayout(b25row);
    m_tabs->addTab(m_page1, QStringLiteral("ТД1"));
    m_tabs->addTab(m_page2, QStringLiteral("ТД2"));
    m_tabs->addTab(m_page3, QStringLiteral("Конвертер"));
    m_tabs->addTab(m_page4, QStringLiteral("Радио"));

    m_read2 = new QPushButton(QStringLiteral("Считать"), this);
    m_read2->setObjectName(QStringLiteral("Button2"));
    m_read2->setToolTip(QStringLiteral("Считать конфигурацию из контроллера"));
    m_write9 = new QPushButton(QStringLiteral("Записать"), this);
    m_write9->setObjectName(QStringLiteral("Button9"));
    m_write9->setToolTip(QStringLiteral("Записать конфигурацию в контроллер"));
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_panel8);
    actions->addStretch(1);
    actions->addWidget(m_read2);
    actions->addWidget(m_write9);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    v->addLayout(bar);
    v->addWidget(m_tabs, 1);
    v->addLayout(actions);

    // Operator actions.
    connect(m_read2, &QPushButton::clicked, this, &ConfigPage::Button2Click);
    connect(m_write9, &QPushButton::clicked, this, &ConfigPage::Button9Click);
    connect(m_ap23, &QToolButton::clicked, this, &ConfigPage::Button23Click);
    connect(m_signal10, &QToolButton::clicked, this, &ConfigPage::Button10Click);
    // The radio page's mode button, and the modeRequested signal of both door pages, all run the
    // same working-mode handler.
    connect(m_button25, &QPushButton::clicked, this, &ConfigPage::Button12Click);
    connect(m_rename18, &QPushButton::clicked, this, &ConfigPage::Button18Click);
    for (DoorPageView *p : {m_page1, m_page2}) {
        // Every edit is copied into the forms at once, so the forms always match the widgets.
        connect(p, &DoorPageView::edited, this, &ConfigPage::syncFromWidgets);
        connect(p, &DoorPageView::modeRequested, this, &ConfigPage::Button12Click);
        connect(p, &DoorPageView::helpRequested, this, &ConfigPage::Label38Click);
    }
    // Each page's combo handlers apply their rule to that page's own form.
    connect(m_page1, &DoorPageView::lockChanged, this, &ConfigPage::ComboBox1Change);
    connect(m_page2, &DoorPageView::lockChanged, this, &ConfigPage::ComboBox1_aChange);
    connect(m_page1, &DoorPageView::readerChanged, this, &ConfigPage::ComboBox4Change);
    connect(m_page2, &DoorPageView::readerChanged, this, &ConfigPage::ComboBox4_aChange);
    connect(m_page1, &DoorPageView::kindChanged, this, &ConfigPage::ComboBox20Change);
    connect(m_page2, &DoorPageView::kindChanged, this, &ConfigPage::ComboBox20_aChange);
    connect(m_page1, &DoorPageView::defaultsRequested, this, &ConfigPage::Label37Click);
    connect(m_page2, &DoorPageView::defaultsRequested, this, &ConfigPage::Label55Click);

    // Tree signals are connected only when a tree exists: a single connected entry triggers an
    // automatic read, and an emptied tree resets access point 1 to its default record.
    if (m_ctx.tree) {
        connect(m_ctx.tree, &DeviceTreeModel::selectionChanged, this, &ConfigPage::onSelectionChanged);
        connect(m_ctx.tree, &DeviceTreeModel::singleEntryConnected, this, &ConfigPage::Button2Click);
        connect(m_ctx.tree, &DeviceTreeModel::treeEmptied, this, &ConfigPage::Label37Click);
    }
    showForms();
}

ConfigPage::~ConfigPage() = default;

// --- helpers ---------------------------------------------------------------

bool ConfigPage::twoAp() const
{
    // With no tree, mode 0 is passed to door::isTwoAp.
    return door::isTwoAp(m_ctx.tree ? m_ctx.tree->getcurmode() : 0);
}

bool ConfigPage::selectorShown() const
{
    // isHidden reflects only an explicit hide, so the answer does not depend on whether the page's
    // window is currently shown.
    return !m_panel8->isHidden();
}

bool ConfigPage::ap2Chosen() const
{
    // A checked access point 2 button counts only while the selector is shown.
    return selectorShown() && m_speed2->isChecked();
}

void ConfigPage::syncFromWidgets()
{
    // Must run before any rule, decode or encode; otherwise the following showForms would
    // overwrite the operator's unsaved widget edits with stale form values.
    m_page1->collect(m_ap1);
    m_page2->collect(m_ap2);
}

void ConfigPage::showForms()
{
    m_page1->show(m_ap1);
    m_page2->show(m_ap2);
}

void ConfigPage::RepaintAll()
{
    showForms();
    update();
}

void ConfigPage::showMessages(const QStringList &messages)
{
    // Each message opens its own information prompt; with no prompt, nothing is shown.
    for (const QString &m : messages)
        if (m_ctx.prompt)
            m_ctx.prompt->information(m);
}

void ConfigPage::logWhite(const QString &text)
{
    if (m_ctx.log)
        m_ctx.log->AddSysEvent(text, SysColor::White);
}

void ConfigPage::reportFailure(const QString &text)
{
    if (m_ctx.prompt)
        m_ctx.prompt->error(text, kErrorTitle);
}

const DeviceEntry *ConfigPage::checkedDevice(bool adapterAllowed)
{
    // Checks run in order: no selection gives the no-device message, and an entry without a serial
    // (data) is refused unless adapterAllowed is set.
    const DeviceEntry *e = m_ctx.tree ? m_ctx.tree->selectedEntry() : nullptr;
    if (!e) {
        if (m_ctx.prompt)
            m_ctx.prompt->information(kNoDeviceText);
        return nullptr;
    }
    if (!e->data && !adapterAllowed) {
        if (m_ctx.prompt)
            m_ctx.prompt->information(kNotApplicableText);
        return nullptr;
    }
    return e;
}

int ConfigPage::chooseMode(const QString &title, int curmode)
{
    // Precedence: the injected chooser first, then the shell's dialog, then a temporary TForm5
    // parented to this window.
    if (m_chooser)
        return m_chooser(title, curmode);
    if (m_form5)
        return m_form5->choose(title, curmode);
    TForm5 dlg(window());
    return dlg.choose(title, curmode);
}

// --- page binding ----------------------------------------------------------

void ConfigPage::config_hex_to_guid(const QString &record)
{
    // A record that does not parse is ignored silently, and the forms and widgets stay as they
    // were.
    const std::optional<DoorRecord> r = DoorRecord::fromHex(record);
    if (!r)
        return;
    syncFromWidgets();
    // The decoder's messages are shown only after the repaint, so the page already displays the
    // new values behind them.
    const QStringList msgs = door::decodeAp1(m_ap1, *r, twoAp());
    RepaintAll();
    showMessages(msgs);
}

void ConfigPage::config_hex_to_guid2(const QString &record)
{
    const std::optional<DoorRecord> r = DoorRecord::fromHex(record);
    if (!r)
        return;
    syncFromWidgets();
    door::decodeAp2(m_ap2, *r);
    RepaintAll();
}

void ConfigPage::FillIndication(const QString &record)
{
    const std::optional<DoorRecord> r = DoorRecord::fromHex(record);
    if (!r)
        return;
    syncFromWidgets();
    // Unlike the decode methods, this only refreshes the door pages and does not call update().
    door::fillIndication(m_ap1, *r, twoAp());
    showForms();
}

std::optional<QString> ConfigPage::config_guid_to_hex()
{
    syncFromWidgets();
    const EncodeResult res = door::encodeAp1(m_ap1, twoAp());
    // On refusal the message is shown here; Button9Click stops sending when the returned optional
    // is empty.
    if (!res.ok())
        showMessages({res.refusal});
    return res.text;
}

std::optional<QString> ConfigPage::config_guid_to_hex2()
{
    syncFromWidgets();
    const EncodeResult res = door::encodeAp2(m_ap2, twoAp());
    if (!res.ok())
        showMessages({res.refusal});
    return res.text;
}

// --- change rules ----------------------------------------------------------

void ConfigPage::ComboBox1Change()
{
    syncFromWidgets();
    // The lock rule may return a message, which is shown after the pages are refreshed.
    const std::optional<QString> msg = door::applyLockRule(m_ap1, twoAp());
    showForms();
    if (msg)
        showMessages({*msg});
}

void ConfigPage::ComboBox1_aChange()
{
    syncFromWidgets();
    const std::optional<QString> msg = door::applyLockRule(m_ap2, twoAp());
    showForms();
    if (msg)
        showMessages({*msg});
}

void ConfigPage::ComboBox4Change()
{
    syncFromWidgets();
    door::applyReaderRule(m_ap1);
    showForms();
}

void ConfigPage::ComboBox4_aChange()
{
    syncFromWidgets();
    door::applyReaderRule(m_ap2);
    showForms();
}

void ConfigPage::ComboBox20Change()
{
    syncFromWidgets();
    door::applyIndicationKindRule(m_ap1);
    showForms();
}

void ConfigPage::ComboBox20_aChange()
{
    syncFromWidgets();
    door::applyIndicationKindRule(m_ap2);
    showForms();
}

void ConfigPage::Button18Click()
{
    // An injected rename action replaces DeviceRenamer entirely.
    if (m_rename)
        m_rename();
    else
        DeviceRenamer::rename(m_ctx);
}

void ConfigPage::Label37Click()
{
    // Resets access point 1 through the normal decode path, so the decoder's messages can appear
    // here too.
    config_hex_to_guid(DoorRecord::kDefaultHex);
}

void ConfigPage::Label55Click()
{
    config_hex_to_guid2(DoorRecord::kDefaultHex);
}

void ConfigPage::Label38Click()
{
    if (m_ctx.prompt)
        m_ctx.prompt->message(Prompt::Icon::Information, kFireHelpTitle, kFireHelpText);
}

// --- page selection --------------------------------------------------------

void ConfigPage::onSelectionChanged()
{
    // A rebuild of the device lists announces the selection again; when it
    // is still the same device in the same mode, the page keeps the
    // operator's unsaved edits.
    const std::optional<quint32> sn = m_ctx.tree->selectedSerial();
    // With no selected serial the remembered state is dropped, so the next selection always
    // prepares the pages again.
    if (!sn) {
        m_shown.reset();
        return;
    }
    const Shown now{*sn, m_ctx.tree->getcurtype(), m_ctx.tree->getcurmode()};
    // Same serial, type and mode as last time: the pages are left alone.
    if (m_shown && *m_shown == now)
        return;
    dvstree1Change();
}

void ConfigPage::dvstree1Change()
{
    // m_shown is refreshed first, so later selection announcements for this device are skipped.
    if (!m_ctx.tree || !m_ctx.tree->selectedEntry())
        return;
    if (const std::optional<quint32> sn = m_ctx.tree->selectedSerial())
        m_shown = Shown{*sn, m_ctx.tree->getcurtype(), m_ctx.tree->getcurmode()};
    const quint16 type = m_ctx.tree->getcurtype();
    // The key-types hook receives the device type before the page is chosen.
    if (m_keyTypes)
        m_keyTypes(type);
    // Synced before selectPage, which receives both forms.
    syncFromWidgets();
    const PageChoice pc = door::selectPage(type, m_ctx.tree->getcurmode(), m_ap1, m_ap2);
    // For converter and radio pages the selector is hidden and the access-point button disabled,
    // and the method returns without refreshing the door pages.
    switch (pc.page) {
    case PageChoice::Page::Converter:
        m_panel8->setVisible(false);
        m_ap23->setEnabled(false);
        m_tabs->setCurrentWidget(m_page3);
        return;
    case PageChoice::Page::Radio:
        m_panel8->setVisible(false);
        m_ap23->setEnabled(false);
        m_tabs->setCurrentWidget(m_page4);
        return;
    default:
        break;
    }
    // A door controller always starts on access point 1, whatever was chosen before.
    m_speed1->setChecked(true);
    m_tabs->setCurrentWidget(m_page1);
    m_panel8->setVisible(pc.selectorVisible);
    // The page 1 digit widget is shown only together with the access-point selector.
    m_page1->digit->setVisible(pc.selectorVisible);
    if (pc.modeButtonText)
        m_page1->modeButton->setText(*pc.modeButtonText);
    m_ap23->setEnabled(pc.apButtonEnabled);
    showForms();
}

void ConfigPage::SpeedButton1Click(bool second)
{
    (second ? m_speed2 : m_speed1)->setChecked(true);
    m_tabs->setCurrentWidget(second ? static_cast<QWidget *>(m_page2) : m_page1);
}

// --- configuration exchange ------------------------------------------------

void ConfigPage::Button2Click()
{
    // With the default argument, entries without data are refused, so e->data holds a serial
    // below.
    const DeviceEntry *e = checkedDevice();
    if (!e || !m_ctx.exchange)
        return;
    const quint32 sn = *e->data;
    const QString name = e->text;
    const quint16 type = m_ctx.tree->getcurtype();
    // The target access point is fixed before the exchange, so the answer is bound to the point
    // the request named.
    const bool ap2 = ap2Chosen();
    QString answer;
    {
        // The guard's scope covers only the port exchange and ends before parsing and any dialog.
        BusyGuard g(m_ctx.busy);
        answer = m_ctx.exchange->SendToComPort(readCommand(ap2), kTimeoutMs, sn);
    }
    const Outcome o = parseReadAnswer(answer, type);
    if (!o.ok()) {
        reportFailure(o.message());
        return;
    }
    // A radio record goes to the injected codec; the object code from the answer is added to the
    // log line only when it is not empty.
    if (type == proto::type::Radio) {
        if (m_radio.decode)
            m_radio.decode(o.value);
        const QString object = gettagvalue(proto::tag::ObjectCode, answer, false);
        logWhite(kReadLog + name + (object.isEmpty() ? QStringLiteral("\"") : QStringLiteral("\", код объекта: ") + object));
        return;
    }
    if (type == proto::type::Converter) {
        if (m_converter.decode)
            m_converter.decode(o.value);
        logWhite(kReadLog + name + QStringLiteral("\""));
        return;
    }
    // The door record is checked here so that an unparsable record is reported; config_hex_to_guid
    // would ignore it silently.
    if (!DoorRecord::fromHex(o.value)) {
        reportFailure(kBadAnswerText);
        return;
    }
    // With the selector hidden, the record fills access point 1 and the log line has no
    // access-point suffix.
    if (!selectorShown()) {
        config_hex_to_guid(o.value);
        logWhite(kReadLog + name + QStringLiteral("\""));
    } else if (ap2) {
        config_hex_to_guid2(o.value);
        logWhite(kReadLog + name + QStringLiteral("\" - ТД#2"));
    } else {
        config_hex_to_guid(o.value);
        logWhite(kReadLog + name + QStringLiteral("\" - ТД#1"));
    }
}

void ConfigPage::Button9Click()
{
    const DeviceEntry *e = checkedDevice();
    if (!e || !m_ctx.exchange)
        return;
    const quint32 sn = *e->data;
    const QString name = e->text;
    const quint16 type = m_ctx.tree->getcurtype();
    const bool ap2 = ap2Chosen();
    std::optional<QString> element;
    // Access point 2 takes precedence over the type check; other non-door types use their injected
    // codec, and a missing encoder gives the not-applicable message.
    if (ap2) {
        element = config_guid_to_hex2();
    } else if (!proto::isDoorController(type)) {
        const RecordCodec &codec = type == proto::type::Converter ? m_converter : m_radio;
        if (!codec.encode) {
            if (m_ctx.prompt)
                m_ctx.prompt->information(kNotApplicableText);
            return;
        }
        element = codec.encode();
    } else {
        element = config_guid_to_hex();
    }
    // An empty result means the encoder refused and has already shown its own message.
    if (!element)
        return;
    QString answer;
    {
        BusyGuard g(m_ctx.busy);
        answer = m_ctx.exchange->SendToComPort(writeCommand(ap2, *element), kTimeoutMs, sn);
    }
    const Outcome o = parseResultAnswer(answer);
    if (!o.ok()) {
        reportFailure(o.message());
        return;
    }
    const QString tail = ap2 ? QStringLiteral("\" - ТД#2")
                             : (selectorShown() ? QStringLiteral("\" - ТД#1") : QStringLiteral("\""));
    logWhite(kWriteLog + name + tail);
}

// --- working mode, access points, signal -----------------------------------

void ConfigPage::Button12Click()
{
    const DeviceEntry *e = checkedDevice();
    if (!e || !m_ctx.exchange)
        return;
    const quint32 sn = *e->data;
    const QString name = e->text;
    const bool ap2 = ap2Chosen();
    int current = 0;
    {
        BusyGuard g(m_ctx.busy);
        // parseModeAnswer yields 0 for an empty or out-of-range answer, so a failed read is not
        // reported and the chooser just gets mode 0.
        current = parseModeAnswer(m_ctx.exchange->SendToComPort(modeReadCommand(ap2), kTimeoutMs, sn));
    }
    // The chooser's title is the current text of page 1's mode button.
    const int result = chooseMode(m_page1->modeButton->text(), current);
    // Only kResultBase+1 to kResultBase+3 count as a choice, so kResultBase+2 gives mode 2; any
    // other result ends without sending anything.
    if (result < TForm5::kResultBase + 1 || result > TForm5::kResultBase + 3)
        return;
    const int mode = result - TForm5::kResultBase;
    QString answer;
    {
        BusyGuard g(m_ctx.busy);
        answer = m_ctx.exchange->SendToComPort(modeSetCommand(ap2, mode), kTimeoutMs, sn);
    }
    const Outcome o = parseResultAnswer(answer);
    if (!o.ok()) {
        reportFailure(o.message());
        return;
    }
    // The log wording names the access point only when the selector is shown.
    const QString middle = !selectorShown() ? QStringLiteral("\" изменен на \"")
                                            : (ap2 ? QStringLiteral("\" ТД №2 изменен на \"")
                                                   : QStringLiteral("\" ТД №1 изменен на \""));
    logWhite(QStringLiteral("Режим работы контроллера \"") + name + middle + modeName(mode) + QStringLiteral("\""));
}

void ConfigPage::Button23Click()
{
    // An entry without data passes checkedDevice here, but the method then returns silently.
    const DeviceEntry *e = checkedDevice(true);
    if (!e || !e->data || !m_ctx.exchange)
        return;
    const quint32 sn = *e->data;
    // Returns silently when no tree exists or no port reaches the serial.
    if (!m_ctx.tree || !m_ctx.exchange->ports().findReaching(sn))
        return;
    // Toggles the mode: current mode 1 switches to two access points, and any other mode switches
    // to one.
    const bool toTwo = m_ctx.tree->getcurmode() == 1;
    // Without a prompt there is no confirmation, so nothing is sent.
    if (!m_ctx.prompt
        || m_ctx.prompt->question(Prompt::Icon::Question, QStringLiteral("Режим точек доступа"),
                                  toTwo ? QStringLiteral("Перевести контроллер в режим двух точек доступа?")
                                        : QStringLiteral("Перевести контроллер в режим одной точки доступа?"))
               != Prompt::Answer::Yes)
        return;
    QString answer;
    {
        BusyGuard g(m_ctx.busy);
        answer = m_ctx.exchange->SendToComPort(apSwitchCommand(toTwo ? 2 : 1), kTimeoutMs, sn);
    }
    const Outcome o = parseResultAnswer(answer);
    if (!o.ok()) {
        reportFailure(o.message());
        return;
    }
    logWhite(QStringLiteral("Контроллер ") + serialhex(sn)
             + (toTwo ? QStringLiteral(" переведён в режим двух точек доступа")
                      : QStringLiteral(" переведён в режим одной точки доступа")));
    // The registry is updated only after the device confirms; dvstree1Change then prepares the
    // pages again for the new mode.
    m_ctx.registry->setDeviceMode(sn, toTwo ? 2 : 1);
    dvstree1Change();
}

void ConfigPage::Button10Click()
{
    const DeviceEntry *e = checkedDevice(true);
    if (!e || !m_ctx.exchange)
        return;
    quint32 target = 0;
    // An entry with a serial signals that serial; otherwise the serial is parsed as hex from the
    // entry text after the prefix is removed and masked to 32 bits, so text "RAV2IDI_00A1B2C3"
    // gives 0x00A1B2C3.
    if (e->data) {
        target = *e->data;
    } else {
        QString text = e->text;
        text.remove(QStringLiteral("RAV2IDI_"));
        target = quint32(hextoint(text) & 0xFFFFFFFF);
    }
    // The guard is held until the method returns, and the exchange's answer is not checked.
    BusyGuard g(m_ctx.busy);
    m_ctx.exchange->SendToComPort(signalCommand(), kSignalTimeoutMs, target);
}

} // namespace kesta
