/*
 * The window where the user plays the modem's other side. Notices from the worker arrive as posted
 * events handled in event(): a message the module sent becomes a card in the scrolling strip, a
 * refusal a marked card, status and error texts fill the communication box, and a freed slot is
 * redrawn. The user composes messages into a list with the new-SMS dialog and puts one on the SIM
 * store with Send, which emits the slot for the worker. The store and the reply choice live in
 * `shared`, which the worker reads too, so slot edits are always redrawn from the store.
 */
#include "frmSimulation.h"

#include "DisplayMessage.h"
#include "frmNewSMS.h"
#include "messages.h"
#include "modemResponder.h"
#include "simulationEvents.h"
#include "ui_frmSimulation.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Fixed size of each message box; a note under it gets the same width, so each card stays one box
// wide.
constexpr int BoxWidth = 130;
constexpr int BoxHeight = 180;
// Height of each SIM slot's line edit.
constexpr int SlotHeight = 20;
// After a status, the box falls back to the generic text this long later unless another status
// restarts the timer.
constexpr int StatusFallbackMs = 5000;

// Texts in the store and in notices are UTF-8 bytes; passing the size converts the whole string
// even if it holds zero bytes.
QString fromStore(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

frmSimulation::frmSimulation(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui_frmSimulation>()) {
    ui->setupUi(this);
    // The size after setupUi is frozen, so the strip and slot grid added next must fit the
    // designed group boxes instead of growing the window.
    setFixedSize(size());
    buildStrip();
    buildSlots();

    ui->lstViewMessages->clear();
    connect(ui->lstViewMessages, &QWidget::customContextMenuRequested, this, &frmSimulation::ListRightButton);

    // A window-wide Delete key removes the selected composition, the same as the list's context
    // menu.
    auto* deleteAction = new QAction(this);
    deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    addAction(deleteAction);
    connect(deleteAction, &QAction::triggered, this, &frmSimulation::delete_msg_list);

    // Single shot: each status restarts it, and its one timeout restores the generic text.
    statusTimer.setSingleShot(true);
    statusTimer.setInterval(StatusFallbackMs);
    connect(&statusTimer, &QTimer::timeout, this, &frmSimulation::setCommInfo);

    connect(ui->btnExit, &QPushButton::clicked, this, &frmSimulation::close);
    connect(ui->btnNewSMS, &QPushButton::clicked, this, &frmSimulation::newSMS);
    connect(ui->btnSendSMS, &QPushButton::clicked, this, &frmSimulation::sendSMS);
    // Written straight to the atomic the worker reads, with no event between them.
    connect(ui->chkStandardReplies, &QCheckBox::toggled, this, [this](bool on) { shared.standardReplies = on; });
}

frmSimulation::~frmSimulation() = default;

// A scrolling strip in "Received Messages" that the boxes are appended to, left to right.
void frmSimulation::buildStrip() {
    auto* layout = new QVBoxLayout(ui->grpReceived);
    auto* area = new QScrollArea(ui->grpReceived);
    area->setObjectName(QStringLiteral("receivedArea"));
    layout->addWidget(area);
    // The strip has no parent until setWidget hands it to the scroll area.
    strip = new QWidget;
    strip->setObjectName(QStringLiteral("receivedStrip"));
    stripLayout = new QHBoxLayout(strip);
    stripLayout->setAlignment(Qt::AlignLeft);
    area->setWidget(strip);
}

// Slots 0-4 in the first column pair, 5-9 in the second.
void frmSimulation::buildSlots() {
    auto* grid = new QGridLayout(ui->grpSIM);
    grid->setSpacing(4);
    grid->setContentsMargins(4, 4, 4, 4);
    // Example: slot 7 goes to row 7 % 5 = 2, column 2 * (7 / 5) = 2, with its edit in column 3;
    // slot 4 goes to row 4, columns 0 and 1.
    for (int i = 0; i < modem::SimStore::Slots; ++i) {
        auto* label = new QLabel(QString::number(i), ui->grpSIM);
        auto* edit = new QLineEdit(ui->grpSIM);
        edit->setObjectName(QStringLiteral("leSlot%1").arg(i));
        edit->setReadOnly(true);
        edit->setFixedHeight(SlotHeight);
        const int row = i % 5;
        const int column = 2 * (i / 5);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        // slotEdits is indexed by slot number, which showSlot relies on.
        slotEdits.append(edit);
    }
}

void frmSimulation::setCommInfo() {
    // The fallback status, shown when the timer runs out.
    ui->teComm->setPlainText(tr("Communication in progress."));
}

void frmSimulation::setCommParam(QIODevice* device) {
    // Only stored for device(); nothing in this window reads from or writes to it.
    line = device;
}

bool frmSimulation::event(QEvent* e) {
    const int type = static_cast<int>(e->type());
    // Only the six notices handled here reach the cast to MyEvent below.
    if (type != EventMessageReceived && type != EventDeleteDisplay && type != EventStatusText &&
        type != EventError && type != EventSlotFreed && type != EventMessageRefused) {
        // Notices meant for other windows are not taken; the toolkit's own events go their usual way.
        if (type >= QEvent::User)
            return false;
        return QDialog::event(e);
    }

    // Each case uses the payload during this call only; the box pointer is checked against the
    // list before it is used.
    void* payload = static_cast<MyEvent*>(e)->data;
    switch (type) {
    case EventMessageReceived:
        addDisplayMsg(static_cast<SIMmessage*>(payload));
        break;
    case EventDeleteDisplay:
        removeDisplayMsg(static_cast<DisplayMessage*>(payload));
        break;
    case EventStatusText:
        showStatus(*static_cast<QString*>(payload));
        break;
    case EventMessageRefused:
        addRefusedMsg(*static_cast<modem::ModemNotice*>(payload));
        break;
    case EventError:
        // Stays until the window closes: no fall-back hides a broken line.
        ui->teComm->setPlainText(*static_cast<QString*>(payload));
        statusTimer.stop();
        break;
    case EventSlotFreed:
        // The slot number is read through the pointer; showSlot ignores numbers outside the slot
        // edits.
        showSlot(*static_cast<int*>(payload));
        break;
    }
    return true;
}

void frmSimulation::addDisplayMsg(SIMmessage* message) {
    // The responder's status follows at once, so what is special about the message stays on its card.
    const QString note = message->undecodable > 0
                             ? tr("%n byte(s) outside the module's character set (CP437), shown as <hex>.",
                                  "", message->undecodable)
                             : QString();
    addCard(fromStore(message->phone), fromStore(message->text), note, false);
}

void frmSimulation::addRefusedMsg(const modem::ModemNotice& notice) {
    const QString what =
        tr("Message of %1 characters refused (%2)").arg(notice.characters).arg(fromStore(notice.error));
    addCard(fromStore(notice.phone), fromStore(notice.text), what, true);
}

DisplayMessage* frmSimulation::addCard(const QString& phone, const QString& message, const QString& note,
                                       bool refused) {
    QString text = message;
    // Line ends are normalised: LF is dropped and CR becomes a line break, so "a\r\nb" shows as
    // two lines, while a lone LF joins its neighbours.
    text.remove(QLatin1Char('\n'));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* card = new QWidget(strip);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Plain text, so a phone number holding markup characters is shown as it is.
    auto* to = new QLabel(refused ? tr("Refused, to %1").arg(phone) : tr("To %1").arg(phone), card);
    to->setObjectName(QStringLiteral("lblTo"));
    to->setTextFormat(Qt::PlainText);
    layout->addWidget(to);
    // Ids are not reused after a delete; the id also goes into the box's object name.
    auto* box = new DisplayMessage(phone, this, QDateTime::currentDateTime(), counter++, card);
    box->setReadOnly(true);
    box->setFixedSize(BoxWidth, BoxHeight);
    box->setPlainText(text);
    layout->addWidget(box);
    if (!note.isEmpty()) {
        auto* noteLabel = new QLabel(note, card);
        noteLabel->setObjectName(QStringLiteral("lblNote"));
        noteLabel->setTextFormat(Qt::PlainText);
        noteLabel->setWordWrap(true);
        noteLabel->setFixedWidth(BoxWidth);
        layout->addWidget(noteLabel);
        box->setToolTip(note);
    }
    // Both card and box get the palette: the card's labels use its WindowText, and the box its
    // Base background.
    if (refused) {
        QPalette marked = card->palette();
        marked.setColor(QPalette::WindowText, Qt::darkRed);
        marked.setColor(QPalette::Base, QColor(255, 228, 228));
        card->setPalette(marked);
        box->setPalette(marked);
    }
    // The stretch keeps label, box and note at the top of the card.
    layout->addStretch();
    stripLayout->addWidget(card);
    card->show();
    // The strip is resized to its new content so the scroll area can reach the new card.
    strip->adjustSize();
    boxes.append(box);
    // Found by the object name buildStrip gave the area.
    if (auto* area = findChild<QScrollArea*>(QStringLiteral("receivedArea")))
        area->ensureWidgetVisible(card); // the newest message is the one the user waits for
    return box;
}

void frmSimulation::removeDisplayMsg(DisplayMessage* box) {
    // A box asked for twice, or one that is gone already, is not deleted again.
    if (!boxes.removeOne(box))
        return;
    // Deleting the card deletes the box and labels, its children, with it; the box pointer must
    // not be used after this.
    delete box->parentWidget(); // its card
    strip->adjustSize();
}

void frmSimulation::showStatus(const QString& text) {
    ui->teComm->setPlainText(text);
    // Each status restarts the fallback timer from its full interval.
    statusTimer.start();
}

void frmSimulation::addMessageToSIM(QString text, QString phone) {
    // putFirstFree returns a negative slot when every slot is taken; text and phone are stored as
    // UTF-8.
    const int slot = shared.sim.putFirstFree(phone.toStdString(), text.toStdString());
    if (slot < 0) {
        showStatus(tr("The SIM card is full (10 messages): nothing was put on it. The module frees a slot "
                      "when it deletes a message it has read."));
        return;
    }
    showSlot(slot);
    showStatus(tr("Message from %1 put on the SIM card in slot %2.").arg(phone).arg(slot));
    // Emitted only after the slot edit and the status show the message.
    emit messageStored(slot);
}

void frmSimulation::removeMessageFromSIM(int slot) {
    // The edit is redrawn from the store afterwards, so it shows whatever the store now holds.
    shared.sim.remove(slot);
    showSlot(slot);
}

void frmSimulation::showSlot(int slot) {
    // Numbers outside the edits, such as a negative slot, are ignored.
    if (slot < 0 || slot >= slotEdits.size())
        return;
    const SIMmessage message = shared.sim.at(slot);
    // An empty slot shows nothing; a full one shows its text, with the sender as the tooltip.
    slotEdits[slot]->setText(message.empty ? QString() : fromStore(message.text));
    slotEdits[slot]->setToolTip(message.empty ? QString() : fromStore(message.phone));
    // Cursor at 0, so a long text shows its start rather than its end.
    slotEdits[slot]->setCursorPosition(0);
}

QString frmSimulation::slotPhone(int slot) const {
    // Read from the store, not from the slot edits.
    return fromStore(shared.sim.at(slot).phone);
}

QString frmSimulation::slotText(int slot) const {
    return fromStore(shared.sim.at(slot).text);
}

bool frmSimulation::slotEmpty(int slot) const {
    return shared.sim.at(slot).empty;
}

void frmSimulation::addMessageToList(QString message, QString phone) {
    // The list owns the item; column 0 holds the text and column 1 the phone, the order sendSMS
    // reads back.
    new QTreeWidgetItem(ui->lstViewMessages, QStringList{message, phone});
}

void frmSimulation::ListRightButton() {
    const QTreeWidgetItem* current = ui->lstViewMessages->currentItem();
    // The menu appears only over a selected current item, the same test delete_msg_list makes
    // before deleting.
    if (!current || !current->isSelected())
        return;
    QMenu menu(this);
    menu.addAction(tr("Delete"), this, &frmSimulation::delete_msg_list);
    menu.exec(QCursor::pos());
}

void frmSimulation::delete_msg_list() {
    QTreeWidgetItem* current = ui->lstViewMessages->currentItem();
    if (current && current->isSelected())
        delete current;
}

void frmSimulation::newSMS() {
    frmNewSMS dialog(this);
    // The dialog adds to the list itself through addMessageToList, so its result is not needed
    // here.
    dialog.exec();
}

void frmSimulation::sendSMS() {
    const QTreeWidgetItem* current = ui->lstViewMessages->currentItem();
    if (!current || !current->isSelected()) {
        // The advice depends on whether the list has any compositions yet.
        messages::information(this, tr("Send SMS"),
                              ui->lstViewMessages->topLevelItemCount() == 0
                                  ? tr("There is no message to send yet. Compose one with \"New SMS\" first.")
                                  : tr("Choose the message to put on the SIM card: click its row in \"SMS "
                                       "message composition\", then press \"Send SMS\"."));
        return;
    }
    // The composition stays in the list, so it can go to the SIM again.
    addMessageToSIM(current->text(0), current->text(1));
}

void frmSimulation::languageChange() {
    ui->retranslateUi(this);
}

void frmSimulation::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
