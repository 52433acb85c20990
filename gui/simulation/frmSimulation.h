#pragma once

// The user's side of the modem simulator: the messages the module sent (one box each), the ten
// slots of the simulated SIM card, the responder's last status, and the messages the user composes
// and puts on the SIM for the module to read.

#include "simStore.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

class DisplayMessage;
class QHBoxLayout;
class QIODevice;
class QLineEdit;
class Ui_frmSimulation;
namespace modem {
struct ModemNotice;
}

using SIMmessage = modem::SIMmessage;

// What the window shares with the worker that answers the module: the SIM store (behind its own
// lock) and the choice of replies, which the worker reads before every piece of a command.
struct SimulatedModem {
    modem::SimStore sim;
    std::atomic<bool> standardReplies{false};
};

class frmSimulation : public QDialog {
    Q_OBJECT

public:
    explicit frmSimulation(QWidget* parent = nullptr);
    ~frmSimulation() override;

    QIODevice* device() const { return line; }
    SimulatedModem& modem() { return shared; }

    // A SIM slot (0 to 9) as the module finds it; outside 0 to 9 an empty slot.
    QString slotPhone(int slot) const;
    QString slotText(int slot) const;
    bool slotEmpty(int slot) const;

    // A message the modem refused, shown as a card of its own with what was refused and why.
    void addRefusedMsg(const modem::ModemNotice& notice);

    // The received-message boxes, left to right (refused ones included).
    const QList<DisplayMessage*>& displayMessages() const { return boxes; }

    // How long a status stays before the box falls back to "Communication in progress."; a field
    // so that tests can shorten it.
    void setStatusFallbackMs(int ms) { statusTimer.setInterval(ms); }

    bool event(QEvent* e) override;

signals:
    // The user put a message on the SIM (slot 0 to 9); the worker announces it to the module.
    void messageStored(int slot);

public slots:
    void setCommInfo();
    void setCommParam(QIODevice* device);
    void addDisplayMsg(SIMmessage* message);
    void removeDisplayMsg(DisplayMessage* box);
    void addMessageToSIM(QString text, QString phone);
    void removeMessageFromSIM(int slot);
    void addMessageToList(QString message, QString phone);
    void ListRightButton();
    void delete_msg_list();
    void newSMS();
    void sendSMS();
    void languageChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildStrip();
    // A card in the strip: the number the module sent to above the text, and a note under it.
    DisplayMessage* addCard(const QString& phone, const QString& text, const QString& note, bool refused);
    void showStatus(const QString& text);
    void buildSlots();
    // The slot's line edit shows what the store holds now, whoever changed it last.
    void showSlot(int slot);

    std::unique_ptr<Ui_frmSimulation> ui;
    SimulatedModem shared;
    QIODevice* line = nullptr; // the modem line, owned by the main window
    int counter = 0;           // ids of received-message boxes; only grows
    QTimer statusTimer;
    QWidget* strip = nullptr;
    QHBoxLayout* stripLayout = nullptr;
    QList<QLineEdit*> slotEdits;
    QList<DisplayMessage*> boxes;
};
