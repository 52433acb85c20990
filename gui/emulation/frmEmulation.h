#pragma once

// The live I/O window: polls a module's digital inputs, outputs and analog inputs over the link
// the main window hands over, names and scales them with the module's own configuration (its
// EEPROM, decoded by ostrel), lets an administrator switch the outputs, draws the analog values as
// a trend, records every poll to a CSV file on request and tells how the link is doing.

#include "ioRecord.h"
#include "linkHealth.h"
#include "moduleLabels.h"
#include "ostrelRun.h"
#include "toolHandOver.h"

#include <QDialog>
#include <QElapsedTimer>

#include <array>
#include <memory>

class QButtonGroup;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TrendChart;
class Ui_frmEmulation;

class frmEmulation : public QDialog {
    Q_OBJECT

public:
    explicit frmEmulation(QWidget* parent = nullptr);
    ~frmEmulation() override;

    const ToolHandOver& handOver() const { return given; }

    // Poll intervals; fields so that tests can shorten them.
    int serialPollMs = 250;
    int tcpPollMs = 5000;
    int pollIntervalMs() const { return pollInterval; }

    // The captions and scaling in use (all zero until the module's configuration is decoded).
    const ModuleLabels& moduleLabels() const { return labels; }
    // True once the EEPROM has been read and its decode has ended, well or not.
    bool labelsSettled() const { return !needLabels && !codec.isRunning(); }
    // Files the window works with, in the working directory.
    static const QString ImageFile;
    static const QString TextFile;

public slots:
    virtual void setCommParam(int protocol, runoServis* runoServicePtr, QString stationName, QTcpSocket* sock,
                              QString p, int id);
    void socketDisconnected();
    void directReadTimedOut();
    void errorBox(QString* text);
    void DO0Changed();
    void DO1Changed();
    void Progress(QString* text);
    void setDORadioButtons(char bits);
    void QimDecodeFinished();
    void ReadAndTranslateQimFile(QString qim_file_name);
    void timerExpired();
    void closeDialog(QEvent* event);
    void reject() override;
    void languageChange();
    // Connects the socket again to the module it was connected to and logs in as before; the
    // window offers it once a TCP connection is lost.
    void reconnect();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showRights();
    void buildRows();
    void retranslateRows();
    void refresh();
    void applyLabels();
    void outputChanged(bool fromLogOne);
    void showStatus(const QString& text);
    void restartPolling();
    void toggleRecord();
    void updateRecordButton();
    void stopPolling();
    void showErrorBox(const QString& text, const QString& detail = {});
    QSize wholeContentSize() const;
    void showTrend(bool shown);
    void showLinkHealth();
    void pollAnswered(bool answered);
    // The connection is gone: polling stops, the last values stay on show, Reconnect is offered.
    void linkLost();
    bool connectionGone() const;
    void removeWorkingFiles();

    std::unique_ptr<Ui_frmEmulation> ui;
    ToolHandOver given;
    QTimer* timerIO;
    OstrelRun codec;
    TrendChart* trend;
    IoRecord record;

    int pollInterval = 0;
    bool needLabels = true;
    bool outputsKnown = false;
    quint8 desiredOutputs = 0;
    ModuleLabels labels;

    bool inTick = false;  // a poll is under way (its link waits run the event loop)
    bool closing = false; // the window is going: no new poll starts
    int openBoxes = 0;    // error boxes shown: polling pauses while one is open
    QString statusText;   // the link's latest word
    QString decodeNote;   // why the inputs are shown by number, kept under the status
    QString shownStatus;  // what the status box shows now
    QMetaObject::Connection socketWatch;
    QElapsedTimer sinceStart; // the trend's time axis
    LinkHealth linkHealth;
    bool placed = false; // size and position restored
    QLabel* rightsLabel = nullptr; // beside the buttons: the rights of the login
    QPushButton* reconnectButton = nullptr; // shown while a TCP connection is lost
    QString peerHost;                       // where the TCP connection went, to make it again
    quint16 peerPort = 0;

    struct Rows {
        std::array<QLabel*, 2> diHeaders{};
        std::array<QLabel*, 2> aiHeaders{};
        std::array<QLineEdit*, DigitalCount> diOff{}, diOn{};
        std::array<QRadioButton*, DigitalCount> doLog0{}, doLog1{};
        std::array<QButtonGroup*, DigitalCount> doGroups{};
        std::array<QLineEdit*, AnalogCount> aiVoltage{}, aiValue{};
    } rows;
};
