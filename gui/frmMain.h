#pragma once

// Telvor's main window: the choice of connection (serial port or a GPRS node), the tool windows
// opened on that connection, the settings dialog and the about boxes.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class LinkTraffic;
class QDialog;
class QIODevice;
class QSerialPort;
class QTcpSocket;
class Ui_frmMain;
class frmFleet;
class frmTrafficLog;
class runoServis;
namespace backupHistory {
struct Folders;
}
struct InventoryModule;

class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Time allowed for a TCP connection to be made; a field so that tests can shorten it.
    int connectTimeoutMs = 10000;
    // Where the window's size and position are kept (see windowPlacement.h).
    static const QString PlacementName;

public slots:
    void about();
    void aboutQt();
    void openProject();
    void openSettings();
    void updateConfig();
    void updateButtons();
    void openEmulation();
    void SocketNotEstablished();
    void openSimulation();
    void openTrafficLog();
    // File > Open inventory…: a fleet window on the inventory chosen.
    void openInventory();
    // The editor on one module of a fleet, with the password of its connection.
    void openFleetModule(const InventoryModule& module, const QString& password);
    // The history of a fleet module, connected to it for comparing and restoring.
    void openFleetHistory(const InventoryModule& module, const QString& password,
                          const backupHistory::Folders& folders);
    void reject();
    void saveSettings();
    void languageChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // An open device: the process-wide socket (protocol 2) or a new serial port (protocol 1).
    struct Connection {
        int protocol = -1;
        QIODevice* device = nullptr;
        std::unique_ptr<QSerialPort> port;
        QString stationName; // the node's name on TCP
    };

    Connection openConnection();
    Connection openTcpConnection();
    std::unique_ptr<QSerialPort> openSerialPort();
    int askPassword(runoServis* link, QString* password);
    // The slot setCommParam of the tool window being opened.
    using SetCommParam = std::function<void(int, runoServis*, QString, QTcpSocket*, QString, int)>;
    void openTool(QDialog& tool, const SetCommParam& setCommParam, bool serialWithAdminPassword);
    // Runs `tool` on an open connection; `knownPassword`, when given, logs in on TCP without asking.
    void runTool(Connection& connection, QDialog& tool, const SetCommParam& setCommParam,
                 bool serialWithAdminPassword, const std::optional<QString>& knownPassword = {});
    Connection openTcpConnection(const QString& host, quint16 port, const QString& stationName);
    std::unique_ptr<QSerialPort> openSerialPort(const QString& portDevice, const QString& portBaudrate);
    // The device of a fleet module's address (not logged in yet).
    Connection openFleetConnection(const InventoryModule& module);

    std::unique_ptr<Ui_frmMain> ui;
    std::unique_ptr<QTcpSocket> socket;  // one socket for every GPRS connection of the run
    frmTrafficLog* trafficLog = nullptr; // created when first opened; a child window
    bool notEstablished = false;

    // Loaded by updateConfig(); the passwords are read from the credential store when needed.
    QString device;
    QString baudrate;
    QString tcpPort;
};
