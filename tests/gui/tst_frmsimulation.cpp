// The simulation window offscreen: the SIM slots, the received-message strip, the composed list
// with its menu and the Delete key, the dialogs, the status fall-back and the worker's notices.

#include "guiFixture.h"
#include "simulation/DisplayMessage.h"
#include "simulation/frmSimulation.h"
#include "simulation/simulationEvents.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Looks up a descendant of type T by object name. findChild searches recursively and returns null
// when nothing matches, so the QVERIFY or dereference that follows is what catches a missing
// widget.
template <typename T>
T* child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Builds the object name from the slot number, for example slot 7 becomes "leSlot7". It goes
// through toLatin1 because child takes a const char*, and the temporary byte array lives until the
// end of the full expression, which covers the findChild call.
QLineEdit* slotEdit(frmSimulation& window, int slot) {
    return child<QLineEdit>(&window, QStringLiteral("leSlot%1").arg(slot).toLatin1().constData());
}

// Reads slots 0 to 9 in order, so index i of the list is slot i. The expected lists in the data
// tables always hold exactly ten entries to match.
QStringList slotTexts(frmSimulation& window) {
    QStringList texts;
    for (int i = 0; i < 10; ++i)
        texts << slotEdit(window, i)->text();
    return texts;
}

QTreeWidget* composed(frmSimulation& window) {
    return child<QTreeWidget>(&window, "lstViewMessages");
}

// Each row becomes "text|phone" from columns 0 and 1, for example "new|+420777123456", which is
// the form the data tables use for the composed list.
QStringList composedTexts(frmSimulation& window) {
    QStringList texts;
    for (int i = 0; i < composed(window)->topLevelItemCount(); ++i)
        texts << composed(window)->topLevelItem(i)->text(0) + "|" + composed(window)->topLevelItem(i)->text(1);
    return texts;
}

// Posts a received-message event carrying a SIMmessage and then flushes the window's posted
// events. The window has handled the message when this returns, with no event loop running.
void received(frmSimulation& window, const QString& text, const QString& phone) {
    QCoreApplication::postEvent(&window, new OwningEvent<SIMmessage>(
                                             EventMessageReceived, SIMmessage{text.toStdString(), false, phone.toStdString()}));
    QCoreApplication::sendPostedEvents(&window);
}

// Opens the box's context menu and picks the entry `entry` once the menu runs.
void pickFromMenu(QWidget* target, const QString& entry, const std::function<void()>& whileOpen = {}) {
    // For each menu shown, triggers the action whose text equals entry and then runs whileOpen.
    // whileOpen therefore sees the state after the choice but before the menu has gone, which lets
    // boxMenuDeletesAfterItCloses check that the box still exists at that point.
    ShownWindows menus("QMenu", [&](QWidget* w) {
        for (QAction* action : static_cast<QMenu*>(w)->actions())
            if (action->text() == entry)
                action->trigger();
        if (whileOpen)
            whileOpen();
    });
    // The event is placed 5 pixels into the target, and its global position is mapped from that
    // same local point so that both coordinates agree.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    // A text box gets its mouse's context menu through its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(target);
    // QApplication::sendEvent delivers the event synchronously, so the menu and the ShownWindows
    // callback have run before this returns.
    QApplication::sendEvent(area ? area->viewport() : target, &event);
}

} // namespace

// Each test builds its own frmSimulation on the stack, so no window state carries over from one
// test to the next. Each *_data slot feeds rows to the slot of the same name.
class tst_frmsimulation : public QObject {
    Q_OBJECT

private slots:
    void form_data();
    void form();
    void startsEmpty();
    void slotsInTwoColumnPairs();
    void sendSMS_data();
    void sendSMS();
    void sendSMSNeedsAChoice_data();
    void sendSMSNeedsAChoice();
    void freedSlotShowsTheStore();
    void receivedText_data();
    void receivedText();
    void boxMenuDeletesAfterItCloses();
    void boxDetails();
    void newSMS_data();
    void newSMS();
    void newSMSCharacters_data();
    void newSMSCharacters();
    void composedListDelete_data();
    void composedListDelete();
    void statusFallsBack();
    void lineErrorStays();
    void standardRepliesCheckBox();
    void otherEventsNotTaken();
};

// The captions include "&" because the mnemonic marker is part of the button and check-box text
// itself.
void tst_frmsimulation::form_data() {
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("window") << "frmSimulation" << "Simulation";
    QTest::newRow("received") << "grpReceived" << "Received Messages";
    QTest::newRow("SIM") << "grpSIM" << "SIM card";
    QTest::newRow("communication") << "grpCommunication" << "Communication";
    QTest::newRow("composition") << "grpComposition" << "SMS message composition";
    QTest::newRow("exit") << "btnExit" << "E&xit";
    QTest::newRow("new") << "btnNewSMS" << "&New SMS";
    QTest::newRow("send") << "btnSendSMS" << "&Send SMS";
    QTest::newRow("standard replies") << "chkStandardReplies" << "S&tandard modem replies";
}

// Compares the caption from whichever property the widget shows: a group box's title, a button's
// text, or otherwise the window title. The window row uses the window itself because findChild
// looks only among children.
void tst_frmsimulation::form() {
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    frmSimulation window;
    QWidget* widget = objectName == "frmSimulation" ? &window : window.findChild<QWidget*>(objectName);
    QVERIFY(widget);
    QString shown;
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        shown = group->title();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        shown = button->text();
    else
        shown = widget->windowTitle();
    QCOMPARE(shown, caption);
}

// Equal minimum and maximum sizes mean the window is fixed in size. All ten slots start empty,
// read-only and 20 pixels high, the composed list starts with its two headers and no rows, and
// standard replies start switched off in both the box and the modem.
void tst_frmsimulation::startsEmpty() {
    frmSimulation window;
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(slotTexts(window), QStringList(10, QString()));
    for (int i = 0; i < 10; ++i) {
        QVERIFY(window.slotEmpty(i));
        QVERIFY(slotEdit(window, i)->isReadOnly());
        QCOMPARE(slotEdit(window, i)->height(), 20);
    }
    QCOMPARE(composed(window)->topLevelItemCount(), 0);
    QCOMPARE(composed(window)->headerItem()->text(0), QStringLiteral("Text"));
    QCOMPARE(composed(window)->headerItem()->text(1), QStringLiteral("Phone Number"));
    QVERIFY(window.displayMessages().isEmpty());
    QVERIFY(!child<QCheckBox>(&window, "chkStandardReplies")->isChecked());
    QVERIFY(!window.modem().standardReplies);
}

// Slot i sits at row i%5 and column 2*(i/5)+1, with its number label one column to the left. For
// example, slot 7 is at row 2, column 3, and the label at (2,2) reads "7".
void tst_frmsimulation::slotsInTwoColumnPairs() {
    frmSimulation window;
    auto* grid = qobject_cast<QGridLayout*>(child<QGroupBox>(&window, "grpSIM")->layout());
    QVERIFY(grid);
    QCOMPARE(grid->spacing(), 4);
    for (int i = 0; i < 10; ++i) {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(slotEdit(window, i)), &row, &column, &rows, &columns);
        QCOMPARE(row, i % 5);
        QCOMPARE(column, 2 * (i / 5) + 1);
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, column - 1)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), QString::number(i));
    }
}

// In lowestOfTwo, slots 7 and 4 are freed, in that order. The new message takes slot 4, the lower
// one, and slot 7 stays empty, so the order of freeing does not decide the slot.
void tst_frmsimulation::sendSMS_data() {
    QTest::addColumn<int>("filled");          // messages put on the SIM first, "m0", "m1", ...
    QTest::addColumn<QList<int>>("freed");    // slots freed afterwards
    QTest::addColumn<QStringList>("expected"); // slot texts after "Send SMS" with "new"

    QStringList full;
    for (int i = 0; i < 10; ++i)
        full << QStringLiteral("m%1").arg(i);
    QStringList firstFree = QStringList{"m0", "new"} + QStringList(8, QString());
    QStringList slotZeroAgain = full;
    slotZeroAgain[0] = "new";
    QStringList lowestOfTwo = full;
    lowestOfTwo[4] = "new";
    lowestOfTwo[7] = QString();

    QTest::newRow("empty SIM: slot 0") << 0 << QList<int>{} << (QStringList{"new"} + QStringList(9, QString()));
    QTest::newRow("next free slot") << 1 << QList<int>{} << firstFree;
    QTest::newRow("ten occupied: nothing changes") << 10 << QList<int>{} << full;
    QTest::newRow("freed slot 0 is used again") << 10 << QList<int>{0} << slotZeroAgain;
    QTest::newRow("lowest of two freed") << 10 << QList<int>{7, 4} << lowestOfTwo;
}

// Fills the SIM, frees the listed slots, composes one message, chooses its row and clicks "Send
// SMS". The results are then checked through the edits, slotEmpty and slotText together, so the
// shown text and the window's record must agree.
void tst_frmsimulation::sendSMS() {
    QFETCH(int, filled);
    QFETCH(QList<int>, freed);
    QFETCH(QStringList, expected);
    frmSimulation window;
    for (int i = 0; i < filled; ++i)
        window.addMessageToSIM(QStringLiteral("m%1").arg(i), "+420600000000");
    for (int slot : freed)
        window.removeMessageFromSIM(slot);

    window.addMessageToList("new", "+420777123456");
    composed(window)->setCurrentItem(composed(window)->topLevelItem(0));
    QTest::mouseClick(child<QPushButton>(&window, "btnSendSMS"), Qt::LeftButton);

    QCOMPARE(slotTexts(window), expected);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(window.slotEmpty(i), expected[i].isEmpty());
        QCOMPARE(window.slotText(i), expected[i]);
    }
    // indexOf returns -1 in the full-SIM row, where "new" found no slot, so the phone check is
    // skipped there.
    const int newSlot = expected.indexOf("new");
    if (newSlot >= 0)
        QCOMPARE(window.slotPhone(newSlot), QStringLiteral("+420777123456"));
    // The composition stays, ready to go to the SIM again.
    QCOMPARE(composedTexts(window), QStringList{"new|+420777123456"});
}

// "Send SMS" without a chosen row says what to do, and touches nothing.
void tst_frmsimulation::sendSMSNeedsAChoice_data() {
    QTest::addColumn<int>("composed");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing composed") << 0 << "Compose one with \"New SMS\" first.";
    QTest::newRow("no row chosen") << 2 << "click its row in \"SMS message composition\"";
}

// The local int composed hides the helper function of the same name, hence the :: qualification on
// the calls to it below.
void tst_frmsimulation::sendSMSNeedsAChoice() {
    QFETCH(int, composed);
    QFETCH(QString, said);
    frmSimulation window;
    window.show();
    for (int i = 0; i < composed; ++i)
        window.addMessageToList(QStringLiteral("m%1").arg(i), "+420600000000");
    ::composed(window)->clearSelection();
    // The recorder is created after the rows are added, so only boxes from the click below are
    // counted.
    BoxRecorder boxes;
    QTest::mouseClick(child<QPushButton>(&window, "btnSendSMS"), Qt::LeftButton);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Send SMS"));
    QVERIFY2(boxes.boxes[0].text.contains(said), qPrintable(boxes.boxes[0].text));
    QCOMPARE(slotTexts(window), QStringList(10, QString()));

    // Once a row is chosen it goes to the SIM, and the status says where.
    if (composed > 0) {
        ::composed(window)->setCurrentItem(::composed(window)->topLevelItem(1));
        QTest::mouseClick(child<QPushButton>(&window, "btnSendSMS"), Qt::LeftButton);
        // Still one box: with a row chosen, sending shows no further message box. The SIM was
        // empty, so m1 lands in slot 0, the lowest free slot.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(window.slotText(0), QStringLiteral("m1"));
        QCOMPARE(child<QTextEdit>(&window, "teComm")->toPlainText(),
                 QStringLiteral("Message from +420600000000 put on the SIM card in slot 0."));
    }
}

// The module frees a slot in the store at once; the window learns of it later. A message the user
// put there in between must stay on show.
void tst_frmsimulation::freedSlotShowsTheStore() {
    // The removals act on the modem's store directly, bypassing the window. The notices are only
    // posted there and are flushed together at the end, so "third" reaches slot 0 before the
    // window hears that slot 0 was freed.
    frmSimulation window;
    window.addMessageToSIM("first", "+1");
    window.addMessageToSIM("second", "+2");

    QVERIFY(window.modem().sim.remove(0));
    window.addMessageToSIM("third", "+3"); // lands in slot 0 before the notice arrives
    QCoreApplication::postEvent(&window, new OwningEvent<int>(EventSlotFreed, 0));
    QVERIFY(window.modem().sim.remove(1));
    QCoreApplication::postEvent(&window, new OwningEvent<int>(EventSlotFreed, 1));
    QCoreApplication::sendPostedEvents(&window);

    // Slot 0 keeps "third" despite the late notice for it, while slot 1, freed with nothing put
    // there since, shows empty.
    QCOMPARE(slotEdit(window, 0)->text(), QStringLiteral("third"));
    QCOMPARE(slotEdit(window, 1)->text(), QString());
    QVERIFY(window.slotEmpty(1));
}

// The rules the rows pin down are that CR becomes a newline and LF is dropped. Tracing "a\n\rb",
// the LF is removed and the CR becomes a newline, giving "a\nb", and CR LF likewise gives a single
// newline.
void tst_frmsimulation::receivedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Alarm DI1" << "Alarm DI1";
    QTest::newRow("CR LF between lines") << "line one\r\nline two" << "line one\nline two";
    QTest::newRow("CR alone") << "a\rb" << "a\nb";
    QTest::newRow("LF alone is dropped") << "a\nb" << "ab";
    QTest::newRow("LF CR") << "a\n\rb" << "a\nb";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Teplota přes 30 °C") << QString::fromUtf8("Teplota přes 30 °C");
}

// One received message makes one box. The box keeps the sender's phone, its card's "To" label
// names that phone, it is 130 by 180 pixels and read-only, and its timestamp is within 60 seconds
// of now.
void tst_frmsimulation::receivedText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    frmSimulation window;
    received(window, text, "+420603111222");
    QCOMPARE(window.displayMessages().size(), 1);
    DisplayMessage* box = window.displayMessages().first();
    QCOMPARE(box->toPlainText(), shown);
    QCOMPARE(box->phone, QStringLiteral("+420603111222"));
    // The card says where the module sent it.
    QCOMPARE(box->parentWidget()->findChild<QLabel*>("lblTo")->text(), QStringLiteral("To +420603111222"));
    QCOMPARE(box->size(), QSize(130, 180));
    QVERIFY(box->isReadOnly());
    QVERIFY(qAbs(box->getDateTime().secsTo(QDateTime::currentDateTime())) < 60);
}

// Boxes get ids 0 and 1 in order of receipt. Deleting through the menu is deferred: the box still
// exists while the menu is open, and QTRY lets the event loop run until it is gone.
void tst_frmsimulation::boxMenuDeletesAfterItCloses() {
    frmSimulation window;
    window.show();
    received(window, "one", "+1");
    received(window, "two", "+2");
    QCOMPARE(window.displayMessages()[0]->getID(), 0);
    QCOMPARE(window.displayMessages()[1]->getID(), 1);

    QPointer<DisplayMessage> first = window.displayMessages()[0];
    bool presentWhileOpen = false;
    pickFromMenu(first, "Delete", [&] { presentWhileOpen = !first.isNull(); });
    QVERIFY(presentWhileOpen);
    QTRY_VERIFY(first.isNull());
    QCOMPARE(window.displayMessages().size(), 1);
    QCOMPARE(window.displayMessages()[0]->toPlainText(), QStringLiteral("two"));

    // A delete asked for twice deletes once.
    DisplayMessage* second = window.displayMessages()[0];
    // Two delete requests followed by one flush leave an empty list. The second request removes
    // nothing more, and no other box is touched.
    second->delete_msg();
    second->delete_msg();
    QCoreApplication::sendPostedEvents(&window);
    QVERIFY(window.displayMessages().isEmpty());

    // Ids are never handed out again.
    received(window, "three", "+3");
    QCOMPARE(window.displayMessages()[0]->getID(), 2);
}

// The details dialog shows the text with CR LF turned into a newline, the phone, and the time in
// Qt::TextDate format, with the phone and time fields read-only. Opening it leaves the box in
// place.
void tst_frmsimulation::boxDetails() {
    frmSimulation window;
    window.show();
    received(window, "Door open\r\nDI2", "+420603000111");
    DisplayMessage* box = window.displayMessages().first();

    QString text, phone, time;
    bool readOnly = false;
    ShownWindows details("frmDetails", [&](QWidget* w) {
        text = child<QTextEdit>(w, "teText")->toPlainText();
        phone = child<QLineEdit>(w, "lePhone")->text();
        time = child<QLineEdit>(w, "leTime")->text();
        readOnly = child<QLineEdit>(w, "lePhone")->isReadOnly() && child<QLineEdit>(w, "leTime")->isReadOnly();
    });
    pickFromMenu(box, "Details");
    QCOMPARE(details.titles, QStringList{"Details"});
    QCOMPARE(text, QStringLiteral("Door open\nDI2"));
    QCOMPARE(phone, QStringLiteral("+420603000111"));
    QCOMPARE(time, box->getDateTime().toString(Qt::TextDate));
    QVERIFY(readOnly);
    QCOMPARE(window.displayMessages().size(), 1);
}

// Each "#" press appends one "#", so "1234" with two presses gives "1234##". The limits are a
// sender of 20 digits accepted and 21 refused, and a sender name of 11 characters accepted and 12
// refused. With "-", the example number +420123456789 stays.
void tst_frmsimulation::newSMS_data() {
    QTest::addColumn<QString>("phone"); // typed over the example number; "-" leaves it
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("crosses"); // presses of "#"
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("refusal"); // part of the error shown, the dialog left open; "" for none

    QTest::newRow("added") << "+420777000111" << "OUT1 ON" << 0 << "buttonOk" << QStringList{"OUT1 ON|+420777000111"} << QString();
    QTest::newRow("cross appended") << "+420777000111" << "1234" << 2 << "buttonOk" << QStringList{"1234##|+420777000111"} << QString();
    QTest::newRow("example number kept") << "-" << "STATUS" << 0 << "buttonOk" << QStringList{"STATUS|+420123456789"} << QString();
    QTest::newRow("empty phone adds nothing") << "" << "OUT1 ON" << 0 << "buttonOk" << QStringList{} << QString();
    QTest::newRow("cancel adds nothing") << "+420777000111" << "OUT1 ON" << 0 << "buttonCancel" << QStringList{} << QString();
    QTest::newRow("sender of 21 digits refused")
        << "+420777000111222333444" << "OUT1 ON" << 0 << "buttonOk" << QStringList{} << "at most 20 digits";
    QTest::newRow("sender name of 12 letters refused")
        << "ABCDEFGHIJKL" << "OUT1 ON" << 0 << "buttonOk" << QStringList{} << "at most 11 characters";
    QTest::newRow("sender of 20 digits added") << "+42077700011122233344" << "X" << 0 << "buttonOk"
                                              << QStringList{"X|+42077700011122233344"} << QString();
}

void tst_frmsimulation::newSMS() {
    QFETCH(QString, phone);
    QFETCH(QString, text);
    QFETCH(int, crosses);
    QFETCH(QString, button);
    QFETCH(QStringList, list);
    QFETCH(QString, refusal);
    frmSimulation window;
    window.show();
    BoxRecorder boxes;

    bool textHasFocus = false;
    bool closedByButton = false;
    // If the dialog is still visible after the button click, the entry was refused, and Cancel
    // closes it so the click on "New SMS" below can return. The focus check holds only if the text
    // field has focus when the dialog opens and keeps it after every "#" press.
    ShownWindows dialogs("frmNewSMS", [&](QWidget* w) {
        auto* leText = child<QLineEdit>(w, "leText");
        textHasFocus = w->focusWidget() == leText;
        if (phone != "-")
            child<QLineEdit>(w, "lePhone")->setText(phone);
        QTest::keyClicks(leText, text);
        for (int i = 0; i < crosses; ++i) {
            QTest::mouseClick(child<QPushButton>(w, "buttonCross"), Qt::LeftButton);
            textHasFocus = textHasFocus && w->focusWidget() == leText;
        }
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        closedByButton = !w->isVisible();
        if (!closedByButton)
            QTest::mouseClick(child<QPushButton>(w, "buttonCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&window, "btnNewSMS"), Qt::LeftButton);

    QCOMPARE(dialogs.titles, QStringList{"New SMS Message"});
    QVERIFY(textHasFocus);
    // A refusal leaves the dialog open and shows one error box. An empty phone, or Cancel, closes
    // the dialog with no box and adds nothing.
    QCOMPARE(closedByButton, refusal.isEmpty());
    QCOMPARE(boxes.boxTexts().size(), refusal.isEmpty() ? 0 : 1);
    if (!refusal.isEmpty())
        QVERIFY2(boxes.boxTexts().first().contains(refusal), qPrintable(boxes.boxTexts().first()));
    QCOMPARE(composedTexts(window), list);
}

// What one SMS holds is counted in characters of its alphabet; a text outside the GSM alphabet is
// asked about first, one longer than an SMS holds is refused, and the dialog stays open for both.
void tst_frmsimulation::newSMSCharacters_data() {
    // In GSM 7-bit the euro sign counts as two characters, so 80 euros make 160, which fits, and
    // 81 make 162, which is refused. The Czech text is 20 characters and falls under the UCS2
    // limit of 70. 71 copies of ř are refused even after the UCS2 question is answered Yes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ucs2Answer"); // to the question about UCS2; NoButton: no question expected
    QTest::addColumn<QString>("count");  // the counter under the text
    QTest::addColumn<QString>("error");  // part of the refusal; "" for none
    QTest::addColumn<bool>("added");

    const auto Yes = int(QMessageBox::Yes), No = int(QMessageBox::No), None = int(QMessageBox::NoButton);
    QTest::newRow("GSM text") << "OUT1 ON" << None << "7 of 160 characters (GSM 7-bit)"
                              << "" << true;
    QTest::newRow("160 in GSM") << QString(160, 'a') << None << "160 of 160 characters (GSM 7-bit)"
                                << "" << true;
    QTest::newRow("200 in GSM refused")
        << QString(200, 'a') << None << "200 characters (GSM 7-bit): more than one SMS holds (160)"
        << "The text has 200 characters, but one SMS holds 160" << false;
    QTest::newRow("euro counts two") << QString(80, QChar(0x20AC)) << None
                                     << "160 of 160 characters (GSM 7-bit)"
                                     << "" << true;
    QTest::newRow("81 euros refused")
        << QString(81, QChar(0x20AC)) << None << "162 characters (GSM 7-bit): more than one SMS holds (160)"
        << "The text has 162 characters" << false;
    const QString czech = QString::fromUtf8("Zapni čerpadlo – vůz");
    const QString ucs2 = "20 of 70 characters (UCS2: characters outside the GSM alphabet)";
    QTest::newRow("outside GSM, UCS2 agreed") << czech << Yes << ucs2 << "" << true;
    QTest::newRow("outside GSM, declined") << czech << No << ucs2 << "" << false;
    QTest::newRow("71 in UCS2 refused")
        << QString(71, QChar(0x0159)) << Yes
        << "71 characters (UCS2: characters outside the GSM alphabet): more than "
           "one SMS holds (70)"
        << "one SMS holds 70 (UCS2)" << false;
}

void tst_frmsimulation::newSMSCharacters() {
    QFETCH(QString, text);
    QFETCH(int, ucs2Answer);
    QFETCH(QString, count);
    QFETCH(QString, error);
    QFETCH(bool, added);
    frmSimulation window;
    window.show();
    BoxRecorder boxes;
    // An answer is set up only for rows that expect the UCS2 question, so a question in any other
    // row would show up as an extra title in the comparison below.
    if (ucs2Answer != int(QMessageBox::NoButton))
        boxes.answer(QMessageBox::StandardButton(ucs2Answer));

    QString counted;
    bool stayedOpen = false;
    ShownWindows dialogs("frmNewSMS", [&](QWidget* w) {
        // The counter is read before OK is clicked, so it reflects the text as set. For refused
        // and declined rows the dialog stays open and is then cancelled.
        child<QLineEdit>(w, "leText")->setText(text); // keyClicks cannot type these characters
        counted = child<QLabel>(w, "lblCount")->text();
        QTest::mouseClick(child<QPushButton>(w, "buttonOk"), Qt::LeftButton);
        stayedOpen = w->isVisible();
        if (stayedOpen)
            QTest::mouseClick(child<QPushButton>(w, "buttonCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&window, "btnNewSMS"), Qt::LeftButton);

    QCOMPARE(counted, count);
    QStringList titles;
    for (const messages::Box& box : boxes.boxes)
        titles << box.title;
    QStringList expectedTitles;
    if (ucs2Answer != int(QMessageBox::NoButton))
        expectedTitles << "Characters outside the GSM alphabet";
    if (!error.isEmpty())
        expectedTitles << "Error";
    QCOMPARE(titles, expectedTitles);
    // For the Czech rows the question must name the characters outside the GSM alphabet, "č – ů".
    // The 71-ř row does not start with 'Z', so the second half of the condition passes it.
    if (ucs2Answer != int(QMessageBox::NoButton))
        QVERIFY2(boxes.boxes[0].text.contains(QString::fromUtf8("č – ů")) || !text.startsWith('Z'),
                 qPrintable(boxes.boxes[0].text));
    if (!error.isEmpty())
        QVERIFY2(boxes.boxes.last().text.contains(error), qPrintable(boxes.boxes.last().text));
    // A declined question keeps the dialog open just as a refusal does, so the dialog stays open
    // exactly when nothing is added.
    QCOMPARE(stayedOpen, !added);
    QCOMPARE(composedTexts(window), added ? QStringList{text + "|+420123456789"} : QStringList{});
}

void tst_frmsimulation::composedListDelete_data() {
    QTest::addColumn<QString>("how"); // "key": Delete pressed; "menu": the list's right-click menu
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QStringList>("left");

    const QStringList all{"a|+1", "b|+2", "c|+3"};
    QTest::newRow("Delete key, selected") << "key" << true << QStringList{"a|+1", "c|+3"};
    QTest::newRow("Delete key, nothing selected") << "key" << false << all;
    QTest::newRow("menu, selected") << "menu" << true << QStringList{"a|+1", "c|+3"};
    QTest::newRow("menu, nothing selected: no menu") << "menu" << false << all;
}

// The window is made active and waited on so that the key press reaches the focused list. Row 1 is
// always the current item, and only its selection varies, so the rows show that deletion follows
// the selection, not the current item.
void tst_frmsimulation::composedListDelete() {
    QFETCH(QString, how);
    QFETCH(bool, selected);
    QFETCH(QStringList, left);
    frmSimulation window;
    window.addMessageToList("a", "+1");
    window.addMessageToList("b", "+2");
    window.addMessageToList("c", "+3");
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTreeWidget* list = composed(window);
    list->setCurrentItem(list->topLevelItem(1));
    list->topLevelItem(1)->setSelected(selected);
    list->setFocus();

    if (how == "key") {
        QTest::keyClick(list, Qt::Key_Delete);
    } else {
        ShownWindows menus("QMenu", [&](QWidget* w) {
            const QList<QAction*> actions = static_cast<QMenu*>(w)->actions();
            QCOMPARE(actions.size(), 1);
            QCOMPARE(actions[0]->text(), QStringLiteral("Delete"));
            actions[0]->trigger();
        });
        // The signal is emitted directly rather than through a mouse event. With nothing selected
        // no menu appears, which the count of shown titles checks.
        emit list->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(menus.titles.size(), selected ? 1 : 0);
    }
    QCOMPARE(composedTexts(window), left);
}

// With a 100 ms fall-back the status reverts to "Communication in progress."; QTRY polls until it
// does.
void tst_frmsimulation::statusFallsBack() {
    frmSimulation window;
    window.setStatusFallbackMs(100);
    auto* teComm = child<QTextEdit>(&window, "teComm");
    QCoreApplication::postEvent(&window, new OwningEvent<QString>(EventStatusText, QStringLiteral("Message received.")));
    QCoreApplication::sendPostedEvents(&window);
    QCOMPARE(teComm->toPlainText(), QStringLiteral("Message received."));
    QTRY_COMPARE(teComm->toPlainText(), QStringLiteral("Communication in progress."));

    // Each status starts the wait again.
    window.setStatusFallbackMs(5000);
    QCoreApplication::postEvent(&window, new OwningEvent<QString>(EventStatusText, QStringLiteral("Initializing modem")));
    QCoreApplication::sendPostedEvents(&window);
    QTest::qWait(300);
    QCOMPARE(teComm->toPlainText(), QStringLiteral("Initializing modem"));
}

// A status and an error are flushed in the same batch. After 200 ms, four times the 50 ms
// fall-back, the error text remains, so an error is not replaced by the fall-back status.
void tst_frmsimulation::lineErrorStays() {
    frmSimulation window;
    window.setStatusFallbackMs(50);
    auto* teComm = child<QTextEdit>(&window, "teComm");
    QCoreApplication::postEvent(&window, new OwningEvent<QString>(EventStatusText, QStringLiteral("Message deleted.")));
    QCoreApplication::postEvent(&window, new OwningEvent<QString>(EventError, QStringLiteral("The serial line failed")));
    QCoreApplication::sendPostedEvents(&window);
    QTest::qWait(200);
    QCOMPARE(teComm->toPlainText(), QStringLiteral("The serial line failed"));
}

// Toggling the box updates modem().standardReplies at once in both directions, without the window
// being shown.
void tst_frmsimulation::standardRepliesCheckBox() {
    frmSimulation window;
    auto* box = child<QCheckBox>(&window, "chkStandardReplies");
    box->setChecked(true);
    QVERIFY(window.modem().standardReplies);
    box->setChecked(false);
    QVERIFY(!window.modem().standardReplies);
}

// Calling event() directly shows the return value: false for a progress event, meaning the window
// does not take it and adds no message box.
void tst_frmsimulation::otherEventsNotTaken() {
    frmSimulation window;
    MyEvent progress(EventProgress, nullptr);
    QVERIFY(!window.event(&progress));
    QVERIFY(window.displayMessages().isEmpty());
}

// QTEST_MAIN creates the application object and runs the private slots in order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_frmsimulation)
#include "tst_frmsimulation.moc"
