/*
 * Opens the connection chosen in the window (the serial port, or TCP to the node selected in the
 * list) or the one an inventory module names, builds a link on it, and hands that link to a modal
 * tool window through a setCommParam callback. runTool is the one shared path: on TCP it logs in
 * first, then runs the tool and closes the device once the tool's exec returns. Every TCP
 * connection reuses the single socket the window owns; openTcpConnection aborts it before
 * connecting and runTool closes it afterwards. updateConfig loads the stored choices into the
 * fields and the node list, and saveSettings writes them back on close, on Escape and before the
 * preferences dialog.
 */
#include "frmMain.h"

#include "editor/frmProject.h"
#include "emulation/frmEmulation.h"
#include "fleet/frmFleet.h"
#include "fleet/frmHistory.h"
#include "frmSettings.h"
#include "inventory.h"
#include "linkTraffic.h"
#include "messages.h"
#include "nodelist.h"
#include "runoServis.h"
#include "serialLine.h"
#include "settings.h"
#include "simulation/frmSimulation.h"
#include "simulation/simulateThread.h"
#include "trace/frmTrafficLog.h"
#include "ui_frmMain.h"
#include "windowPlacement.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>

// The socket is made once here and lives as long as the window; every TCP tool and fleet module
// uses this same object.
frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui_frmMain>()), socket(std::make_unique<QTcpSocket>()) {
    ui->setupUi(this);

    connect(ui->btnSerial, &QRadioButton::clicked, this, &frmMain::updateButtons);
    connect(ui->btnGPRS, &QRadioButton::clicked, this, &frmMain::updateButtons);
    connect(ui->btnSimulation, &QPushButton::clicked, this, &frmMain::openSimulation);
    connect(ui->btnProject, &QPushButton::clicked, this, &frmMain::openProject);
    connect(ui->btnEmulation, &QPushButton::clicked, this, &frmMain::openEmulation);
    connect(ui->btnExit, &QPushButton::clicked, this, &frmMain::close);
    connect(ui->helpAboutAction, &QAction::triggered, this, &frmMain::about);
    connect(ui->filePreferencesAction, &QAction::triggered, this, &frmMain::openSettings);
    connect(ui->helpAbout_QtAction, &QAction::triggered, this, &frmMain::aboutQt);
    auto* fileMenu = new QMenu(tr("&File"), ui->MenuBar);
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    // Inserted before the Settings menu's action, so File comes ahead of it in the menu bar.
    ui->MenuBar->insertMenu(ui->Settings->menuAction(), fileMenu);
    fileMenu->addAction(tr("Open &inventory…"), this, &frmMain::openInventory)
        ->setObjectName(QStringLiteral("fileOpenInventoryAction"));
    auto* viewMenu = new QMenu(tr("&View"), ui->MenuBar);
    ui->MenuBar->insertMenu(ui->helpMenu->menuAction(), viewMenu);
    viewMenu->addAction(tr("&Traffic log"), this, &frmMain::openTrafficLog)
        ->setObjectName("viewTrafficLogAction");
    // The window has no default button: Enter presses the button that has the focus, as Space does.
    for (QPushButton* button : {ui->btnSimulation, ui->btnProject, ui->btnEmulation, ui->btnExit})
        button->setAutoDefault(true);

    // The connection fields and node list are filled before the placement is restored; the form's
    // current size is only the fallback when no placement was saved.
    updateConfig();
    windowplacement::restore(*this, PlacementName, size());
}

frmMain::~frmMain() = default;

const QString frmMain::PlacementName = QStringLiteral("main");

void frmMain::about() {
    messages::about(this, tr("About Telvor"),
                    tr("Version 2.1.0") + QLatin1Char('\n') +
                        tr("Configuration, live I/O and modem simulation for the Runo GSM module.") +
                        QLatin1Char('\n') + tr("Made by the Runo tools team.") + QLatin1Char('\n') +
                        tr("Working folder: %1").arg(QDir::toNativeSeparators(QDir::currentPath())));
}

void frmMain::aboutQt() {
    messages::aboutQt(this);
}

void frmMain::openProject() {
    frmProject tool;
    // The generic lambda forwards the hand-over values unchanged to the tool's own setCommParam,
    // so openTool and runTool never need the tool's type; false means a serial hand-over carries
    // no stored root password.
    openTool(
        tool, [&tool](auto... handOver) { tool.setCommParam(handOver...); }, false);
}

void frmMain::openEmulation() {
    frmEmulation tool;
    // True: on serial this tool receives the stored root password, since no login happens there.
    openTool(
        tool, [&tool](auto... handOver) { tool.setCommParam(handOver...); }, true);
}

// Opens the connection chosen in the window, hands it to a new tool window, runs that window and
// tears the connection down again: the link and the device belong to the main window.
void frmMain::openTool(QDialog& tool, const SetCommParam& setCommParam, bool serialWithAdminPassword) {
    Connection connection = openConnection();
    // runTool only acts on a TCP or serial protocol; for any other protocol nothing is shown and
    // nothing is closed.
    runTool(connection, tool, setCommParam, serialWithAdminPassword);
}

void frmMain::runTool(Connection& connection, QDialog& tool, const SetCommParam& setCommParam,
                      bool serialWithAdminPassword, const std::optional<QString>& knownPassword) {
    if (connection.protocol == ProtocolTcp) {
        auto link =
            std::make_unique<runoServis>(connection.device, ProtocolTcp, serialLine::TcpTimeoutMs, &tool);
        // The follower must outlive the tool's exec because the link keeps only its raw pointer;
        // with no traffic log window open, the link gets a null pointer and is not traced.
        const std::unique_ptr<LinkTraffic> traced =
            trafficLog ? trafficLog->followLink(true, &tool) : nullptr;
        link->traffic = traced.get();
        QString password = knownPassword.value_or(QString());
        // A known password (from the fleet) is used for the login as it is; otherwise askPassword
        // takes a stored or typed one. Only levels 0 and 1 open the tool; any other value is
        // reported as a fault or a rejection.
        const int level = knownPassword ? link->login(password) : askPassword(link.get(), &password);
        if (level == 0 || level == 1) {
            setCommParam(ProtocolTcp, link.get(), connection.stationName, socket.get(), password, level);
            tool.exec();
        } else if (const QString fault = link->loginFault(); !fault.isEmpty()) {
            messages::error(this, fault); // the peer never checked the password
        } else {
            messages::error(this, tr("Connection rejected. Please check the password."));
        }
        // Closed whatever the login gave, so a refused login leaves no connection open either.
        socket->close();
    } else if (connection.protocol == ProtocolSerial) {
        auto link = std::make_unique<runoServis>(connection.device, ProtocolSerial,
                                                 serialLine::SerialTimeoutMs, &tool);
        const std::unique_ptr<LinkTraffic> traced =
            trafficLog ? trafficLog->followLink(false, &tool) : nullptr;
        link->traffic = traced.get();
        QString password = knownPassword.value_or(QString());
        // A known password always wins over the stored root password, and the stored one is read
        // only for tools that ask for it.
        if (serialWithAdminPassword && !knownPassword)
            loadSettings(nodeFileName, {.rootPassword = &password});
        // Serial has no login: the level handed over is 0 and there is no socket; an unnamed
        // connection is shown as a direct one.
        setCommParam(ProtocolSerial, link.get(),
                     connection.stationName.isEmpty() ? tr("Direct connection") : connection.stationName,
                     nullptr, password, 0);
        tool.exec();
        // The port belongs to the connection; it is closed only after the tool has ended, so the
        // link never writes to a closed device.
        connection.port->close();
    }
}

void frmMain::openInventory() {
    // The remembered value is a folder, not a file: the dialog opens there.
    const std::optional<QString> path =
        messages::askOpenFileName(this, tr("Open inventory"),
                                  QSettings().value(QStringLiteral("/telvor/fleet/lastInventory")).toString(),
                                  tr("Inventories (*.toml);;All files (*)"));
    if (!path)
        return;
    Inventory inventory;
    QString error;
    if (!loadInventory(*path, inventory, error)) {
        messages::error(this, tr("The inventory cannot be opened."), error);
        return;
    }
    // Remembered only after the inventory loaded, so a file that fails does not move the next
    // dialog's start folder.
    QSettings().setValue(QStringLiteral("/telvor/fleet/lastInventory"), QFileInfo(*path).absolutePath());
    // Not modal, unlike the tool windows: the main window stays usable while the fleet window is
    // open.
    auto* fleet = new frmFleet(inventory, this);
    // Gone once closed; closing waits for the modules in flight, so no work outlives it.
    connect(fleet, &QDialog::finished, fleet, &QObject::deleteLater);
    connect(fleet, &frmFleet::editorRequested, this, &frmMain::openFleetModule);
    connect(fleet, &frmFleet::historyRequested, this, &frmMain::openFleetHistory);
    fleet->show();
}

// The module decides TCP or serial; a module with no baud (0 or less) uses the main window's baud.
// When the serial port cannot be opened the connection stays empty and runTool does nothing.
frmMain::Connection frmMain::openFleetConnection(const InventoryModule& module) {
    Connection connection;
    if (module.tcp) {
        connection = openTcpConnection(module.host, module.port, module.name);
    } else if (std::unique_ptr<QSerialPort> port = openSerialPort(
                   module.serialDevice, module.baud > 0 ? QString::number(module.baud) : baudrate)) {
        QIODevice* opened = port.get();
        connection = {ProtocolSerial, opened, std::move(port), module.name};
    }
    return connection;
}

void frmMain::openFleetModule(const InventoryModule& module, const QString& password) {
    frmProject tool;
    Connection connection = openFleetConnection(module);
    runTool(
        connection, tool, [&tool](auto... handOver) { tool.setCommParam(handOver...); }, false, password);
}

void frmMain::openFleetHistory(const InventoryModule& module, const QString& password,
                               const backupHistory::Folders& folders) {
    // Built with an empty hand-over and empty tabs, so the settings are shown by their keys;
    // runTool then hands the opened link in through setCommParam before exec, as it does for any
    // tool.
    frmHistory history(module.name, QString(), folders, ToolHandOver{}, {}, this);
    Connection connection = openFleetConnection(module);
    runTool(
        connection, history, [&history](auto... handOver) { history.setCommParam(handOver...); }, false,
        password);
}

void frmMain::openTrafficLog() {
    // One traffic log window, made on first use and kept afterwards; closing it only hides it, so
    // links opened later are still traced.
    if (!trafficLog)
        trafficLog = new frmTrafficLog(this);
    trafficLog->show();
    trafficLog->raise();
}

void frmMain::openSettings() {
    // The dialog reloads the settings on "Apply"; store the selection first so it survives.
    saveSettings();
    frmSettings dialog;
    // Applying in the dialog reloads the connection fields and the node list here.
    connect(&dialog, &frmSettings::updateIPs, this, &frmMain::updateConfig);
    dialog.exec();
}

void frmMain::updateConfig() {
    // Set by loadSettings: true selects the serial button, false GPRS.
    bool isSelected = true;
    QString lastNode;
    loadSettings(nodeFileName, {.device = &device,
                                .baudrate = &baudrate,
                                .tcpPort = &tcpPort,
                                .isSelected = &isSelected,
                                .lastNode = &lastNode,
                                .nodeList = ui->lstIP});
    (isSelected ? ui->btnSerial : ui->btnGPRS)->setChecked(true);

    if (!lastNode.isEmpty()) {
        for (int i = 0; i < ui->lstIP->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = ui->lstIP->topLevelItem(i);
            // Nodes are matched by address, the same column saveSettings stores.
            if (item->text(nodelist::AddressColumn) == lastNode) {
                ui->lstIP->setCurrentItem(item);
                break;
            }
        }
    }
    // Without a current node GPRS could never be chosen again, so the first node stands in for
    // a last node that is no longer listed.
    if (!ui->lstIP->currentItem() && ui->lstIP->topLevelItemCount() > 0) {
        ui->lstIP->setCurrentItem(ui->lstIP->topLevelItem(0));
    }

    QTreeWidgetItem* current = ui->lstIP->currentItem();
    if (current) {
        current->setSelected(true);
    } else {
        // With an empty node list serial is forced and GPRS disabled below, so openConnection
        // never reaches TCP without a node.
        ui->btnSerial->setChecked(true);
    }
    ui->btnGPRS->setEnabled(current != nullptr);
    updateButtons();
}

void frmMain::updateButtons() {
    // The simulator needs the serial port.
    ui->btnSimulation->setEnabled(!ui->btnGPRS->isChecked());
    // The node list only matters for GPRS, so it is greyed out for serial.
    ui->lstIP->setEnabled(ui->btnGPRS->isChecked());
}

// Set only by the connect timer, so openTcpConnection can tell a timeout from a socket error.
void frmMain::SocketNotEstablished() {
    notEstablished = true;
}

void frmMain::openSimulation() {
    frmSimulation tool;
    // Uses the device and baud from the settings; when the port cannot be opened the error was
    // shown already and no window opens.
    std::unique_ptr<QSerialPort> port = openSerialPort();
    if (!port)
        return;
    tool.setCommParam(port.get());
    simulateThread worker(&tool, port.get());
    if (trafficLog)
        worker.followTraffic(trafficLog->followModemLine(&tool));
    worker.start(QThread::InheritPriority);
    tool.exec();
    // The worker hands the port back when it ends; only then may it be closed here.
    worker.requestStop();
    worker.wait();
    port->close();
    qDebug() << "thread terminated";
}

// Escape on the main window ends the application, saving first just as closing does.
void frmMain::reject() {
    saveSettings();
    QCoreApplication::quit();
}

void frmMain::saveSettings() {
    windowplacement::save(*this, PlacementName);
    QSettings settings;
    settings.setValue(settingskeys::isSelected, ui->btnSerial->isChecked());
    const QTreeWidgetItem* current = ui->lstIP->currentItem();
    // An empty address is stored when no node is selected, which updateConfig then matches to no
    // node.
    settings.setValue(settingskeys::lastNode, current ? current->text(nodelist::AddressColumn) : QString());
}

void frmMain::languageChange() {
    ui->retranslateUi(this);
}

void frmMain::closeEvent(QCloseEvent* event) {
    qDebug() << "close event";
    saveSettings();
    event->accept();
    QCoreApplication::quit();
}

void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QMainWindow::changeEvent(event);
}

frmMain::Connection frmMain::openConnection() {
    // GPRS is checked first; when neither button is checked or the port fails, the connection is
    // empty.
    if (ui->btnGPRS->isChecked())
        return openTcpConnection();
    if (ui->btnSerial->isChecked()) {
        if (std::unique_ptr<QSerialPort> port = openSerialPort()) {
            QIODevice* opened = port.get();
            return {ProtocolSerial, opened, std::move(port), {}};
        }
    }
    return {};
}

// Connects the process-wide socket to the current node while a modal progress dialog offers to
// abort; gives up after connectTimeoutMs.
frmMain::Connection frmMain::openTcpConnection() {
    const QTreeWidgetItem* node = ui->lstIP->currentItem();
    if (!node) {
        messages::error(this, tr("Please choose a GPRS node."));
        return {};
    }
    bool isNumber = false;
    const uint port = tcpPort.toUInt(&isNumber);
    // The port must be a number from 1 to 65535: "502" passes, while "0", "70000" or "abc" stop
    // here with a box.
    if (!isNumber || port == 0 || port > 65535) {
        messages::error(this, tr("The TCP port \"%1\" is not a port number. Please correct it in "
                                 "Settings, Preferences.")
                                  .arg(tcpPort));
        return {};
    }
    return openTcpConnection(node->text(nodelist::AddressColumn), static_cast<quint16>(port),
                             node->text(nodelist::NameColumn));
}

frmMain::Connection frmMain::openTcpConnection(const QString& host, quint16 port,
                                               const QString& stationName) {
    // The bar's range is the timeout in milliseconds, so its value is simply the time waited.
    QProgressDialog progress(tr("Connecting to %1").arg(host), tr("Abort"), 0, connectTimeoutMs, this);
    progress.setWindowTitle(tr("TCP connection"));
    progress.setObjectName(QStringLiteral("progress"));
    progress.setWindowModality(Qt::ApplicationModal);
    // Shown at once; with no auto close or reset, reaching the maximum leaves it open until hide()
    // below.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QEventLoop wait;
    bool cancelled = false;
    // Marks a user's abort, which ends the attempt without an error box.
    auto cancel = [&] {
        cancelled = true;
        wait.quit();
    };
    connect(&progress, &QProgressDialog::canceled, &wait, cancel);
    connect(&progress, &QDialog::rejected, &wait, cancel);
    connect(socket.get(), &QTcpSocket::connected, &wait, &QEventLoop::quit);
    connect(socket.get(), &QTcpSocket::errorOccurred, &wait, &QEventLoop::quit);

    // Cleared for each attempt, so a previous timeout does not colour this one's message.
    notEstablished = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    connect(&connectTimer, &QTimer::timeout, this, &frmMain::SocketNotEstablished);
    connect(&connectTimer, &QTimer::timeout, &wait, &QEventLoop::quit);

    QElapsedTimer elapsed;
    QTimer tick;
    connect(&tick, &QTimer::timeout, &progress, [&] {
        // Clamped so a late tick cannot push the value past the maximum; the tick below refreshes
        // it every 100 ms.
        progress.setValue(static_cast<int>(std::min<qint64>(elapsed.elapsed(), connectTimeoutMs)));
    });

    // A socket left over from an earlier attempt is dropped first, since connectToHost needs it
    // unconnected.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    socket->connectToHost(host, port, QIODevice::ReadWrite);
    elapsed.start();
    connectTimer.start(connectTimeoutMs);
    tick.start(100);
    progress.setValue(0);
    // connectToHost may already have connected or failed; its signal then quit the loop before
    // exec, and an exec here would wait for the timer, so the loop runs only while the attempt is
    // pending.
    const auto state = socket->state();
    if (state != QAbstractSocket::ConnectedState && state != QAbstractSocket::UnconnectedState)
        wait.exec();
    tick.stop();
    progress.hide(); // not close(): that would count as a cancel

    if (socket->state() == QAbstractSocket::ConnectedState) {
        return {ProtocolTcp, socket.get(), nullptr, stationName};
    }
    // The timeout is shown in seconds: a connectTimeoutMs of 15000 reads as 15.
    const QString reason = notEstablished
                               ? tr("No connection within %1 seconds.").arg(connectTimeoutMs / 1000.0)
                               : socket->errorString();
    // Aborted on every failure so the shared socket is unconnected for the next attempt; a user's
    // cancel returns quietly.
    socket->abort();
    if (cancelled)
        return {};
    messages::error(this, tr("Could not open TCP/IP connection."), reason);
    return {};
}

std::unique_ptr<QSerialPort> frmMain::openSerialPort() {
    return openSerialPort(device, baudrate);
}

std::unique_ptr<QSerialPort> frmMain::openSerialPort(const QString& portDevice, const QString& portBaudrate) {
    auto port = std::make_unique<QSerialPort>(portDevice);
    port->setObjectName(QStringLiteral("serial port"));
    const std::optional<int> baud = serialLine::parseBaud(portBaudrate);
    // An unreadable baud does not stop the port from opening: it falls back to the default rate
    // with a warning.
    if (!baud)
        qWarning() << "unknown baud rate" << portBaudrate << "- using" << serialLine::DefaultBaud;
    serialLine::configure(*port, baud.value_or(serialLine::DefaultBaud));
    // Read-write only: QSerialPort refuses QIODevice::Unbuffered, and the link drains its buffer itself.
    if (!port->open(QIODevice::ReadWrite)) {
        messages::error(this, tr("Could not open serial device %1.").arg(portDevice), port->errorString());
        return nullptr;
    }
    return port;
}

int frmMain::askPassword(runoServis* link, QString* password) {
    QString stored;
    // The stored root password is preferred; the user password is read only when no root password
    // is stored.
    loadSettings(nodeFileName, {.rootPassword = &stored});
    if (stored.isEmpty())
        loadSettings(nodeFileName, {.userPassword = &stored});
    if (!stored.isEmpty()) {
        *password = stored;
    } else {
        const auto typed = messages::askText(this, tr("Password"), tr("Enter password"), QLineEdit::Password);
        // An empty or cancelled entry gives -1 with no login attempt, a level runTool does not
        // accept.
        if (!typed || typed->isEmpty())
            return -1;
        *password = *typed;
    }
    return link->login(*password);
}
