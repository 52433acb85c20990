/*
 * Runs the settings dialog. The constructor loads the stored device, speed, TCP port, passwords
 * and node list into the widgets and restores the window's placement. saveSettings writes the
 * three plain values to QSettings, the changed passwords to the credential store and the node list
 * to the node file, and gathers every failure into one message. The dialog accepts only when
 * nothing failed. The port list read when the dialog opens backs both the device combo and the
 * description label under it.
 */
#include "frmSettings.h"

#include "hostAddress.h"
#include "messages.h"
#include "nodelist.h"
#include "passwordstore.h"
#include "serialPorts.h"
#include "settings.h"
#include "ui_frmSettings.h"
#include "windowPlacement.h"

#include <QLineEdit>
#include <QSettings>

#include <algorithm>

namespace {
const QString PlacementName = QStringLiteral("settings");
}

frmSettings::frmSettings(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui_frmSettings>()) {
    ui->setupUi(this);
    // The combo's text field keeps the name the device field has always had.
    ui->cmbSerialDevice->lineEdit()->setObjectName(QStringLiteral("leSerialDevice"));
    ui->cmbSerialDevice->lineEdit()->setAccessibleName(tr("Serial device"));
    ui->cmbBaudrate->addItems({QStringLiteral("9600"), QStringLiteral("19200")});

    connect(ui->btnAdd, &QPushButton::clicked, this, &frmSettings::addIP);
    connect(ui->btnRemove, &QPushButton::clicked, this, &frmSettings::removeIP);
    connect(ui->btnOK, &QPushButton::clicked, this, &frmSettings::saveSettings);
    connect(ui->btnClose, &QPushButton::clicked, this, &frmSettings::reject);

    QString baudrate, device, tcpPort;
    // Fills the locals, the stored-password members and the node list widget; the stored-password
    // members keep what the store holds, so that storePasswords can tell which fields were edited.
    loadSettings(nodeFileName, {.device = &device,
                                .baudrate = &baudrate,
                                .tcpPort = &tcpPort,
                                .userPassword = &storedUserPassword,
                                .rootPassword = &storedRootPassword,
                                .passwordsRemembered = &passwordsRemembered,
                                .nodeList = ui->lstIP});
    ui->leTCPport->setText(tcpPort);
    ui->leUserPassword->setText(storedUserPassword);
    ui->leRootPassword->setText(storedRootPassword);
    // Called before currentTextChanged is connected, so filling the combo does not describe each
    // added port; listSerialPorts describes the stored device once itself.
    listSerialPorts(device);
    connect(ui->cmbSerialDevice, &QComboBox::currentTextChanged, this, &frmSettings::describeSerialPort);
    // A stored speed that is neither item leaves the combo's current item as it is.
    if (const int index = ui->cmbBaudrate->findText(baudrate, Qt::MatchExactly); index >= 0) {
        ui->cmbBaudrate->setCurrentIndex(index);
    }
    // Without a credential store a typed password would be dropped on the floor.
    ui->leUserPassword->setEnabled(passwordsRemembered);
    ui->leRootPassword->setEnabled(passwordsRemembered);
    showPasswordNote();
    windowplacement::restore(*this, PlacementName, sizeHint());
}

frmSettings::~frmSettings() = default;

// The ports the system has now, each with what it says about it; the stored device stays the
// text even when it is not among them (a path typed by hand, a port unplugged for the moment).
void frmSettings::listSerialPorts(const QString& device) {
    ports = serialports::available();
    ui->cmbSerialDevice->clear();
    for (const serialports::Port& port : ports) {
        ui->cmbSerialDevice->addItem(port.device);
        // count() - 1 is the index of the item just added; its description becomes that item's
        // tooltip.
        ui->cmbSerialDevice->setItemData(ui->cmbSerialDevice->count() - 1, port.description, Qt::ToolTipRole);
    }
    // Set after the items, so the stored device replaces the first port that adding items made
    // current.
    ui->cmbSerialDevice->setEditText(device);
    describeSerialPort(device);
}

void frmSettings::describeSerialPort(const QString& device) {
    const auto port = std::find_if(ports.cbegin(), ports.cend(),
                                   [&device](const serialports::Port& p) { return p.device == device; });
    QString text;
    // The cases go in order: no port at all, then a device not among them (nothing typed or a
    // typed path), then a known port with or without a description.
    if (ports.isEmpty())
        text = tr("No serial port was found. Type the device's path, for example /dev/ttyUSB0.");
    else if (port == ports.cend())
        text = device.isEmpty() ? tr("Choose a serial port or type the device's path.")
                                : tr("Not among the serial ports found now; Telvor will still try to open it.");
    else
        text = port->description.isEmpty() ? tr("No description from the system.") : port->description;
    ui->lblSerialPortInfo->setText(text);
}

void frmSettings::saveSettings() {
    QStringList failures;

    QSettings settings;
    settings.setValue(settingskeys::device, ui->cmbSerialDevice->currentText());
    settings.setValue(settingskeys::baudrate, ui->cmbBaudrate->currentText());
    settings.setValue(settingskeys::tcpPort, ui->leTCPport->text());
    // Syncing now makes a write failure show in status() before Apply returns.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        failures << tr("Could not store the settings in %1.").arg(settings.fileName());
    }

    failures << storePasswords();

    if (const auto reason = writeNodeFile(nodeFileName, nodelist::nodesOf(*ui->lstIP))) {
        failures << tr("Could not save the GPRS nodes to %1: %2. The file was left as it was; make "
                       "the working directory writable and press Apply again.")
                        .arg(nodeFileName, *reason);
    }

    // After any failure the dialog stays open, so the user can correct things and press Apply
    // again.
    if (failures.isEmpty())
        accept();
    // The main window shows what is stored now, also after a partial failure.
    emit updateIPs();
    if (!failures.isEmpty())
        messages::error(this, failures.join(QStringLiteral("\n\n")));
}

// Writes the passwords that were changed; returns what failed.
QStringList frmSettings::storePasswords() {
    // Without a store nothing is written and no failure is reported; the fields are disabled in
    // that case.
    if (!passwordsRemembered)
        return {};
    QStringList failures;
    for (auto [field, stored, key] :
         {std::tuple{ui->leUserPassword, &storedUserPassword, settingskeys::userPassword},
          std::tuple{ui->leRootPassword, &storedRootPassword, settingskeys::rootPassword}}) {
        // An unchanged field is skipped, so pressing Apply without editing writes nothing to the
        // store.
        if (field->text() == *stored)
            continue;
        // The stored copy changes only on success, so a failed password differs again at the next
        // Apply and is retried.
        if (const auto reason = passwordstore::write(key, field->text())) {
            failures << tr("Could not store the password in the desktop's credential store: %1").arg(*reason);
        } else {
            *stored = field->text();
        }
    }
    return failures;
}

void frmSettings::addIP() {
    const auto address =
        messages::askText(this, tr("IP address"), tr("Enter IP adrress:"), QLineEdit::Normal);
    // Cancel or an empty answer adds nothing; the same holds for the name below, which also drops
    // the address already typed.
    if (!address || address->isEmpty())
        return;
    // Told at once, not only when a connection fails; the address is kept as typed.
    if (!isHostAddressOrName(*address))
        messages::warning(this, tr("\"%1\" is neither an IP address nor a host name, so Telvor will not "
                                   "be able to connect to it. Remove the node and add it again with "
                                   "the right address.")
                                    .arg(*address));
    const auto name =
        messages::askText(this, tr("IP address"), tr("Enter name of the station:"), QLineEdit::Normal);
    if (!name || name->isEmpty())
        return;
    nodelist::append(*ui->lstIP, {*name, *address});
}

void frmSettings::removeIP() {
    // Deleting the item removes it from the list; with no current item nothing is deleted. The
    // node file changes only at Apply.
    delete ui->lstIP->currentItem();
}

void frmSettings::languageChange() {
    ui->retranslateUi(this);
    // Texts set from code are outside retranslateUi and are set again in the new language.
    showPasswordNote();
    describeSerialPort(ui->cmbSerialDevice->currentText());
}

void frmSettings::done(int result) {
    // Accept and reject both pass through done, so the placement is saved however the dialog
    // closes.
    windowplacement::save(*this, PlacementName);
    QDialog::done(result);
}

void frmSettings::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}

void frmSettings::showPasswordNote() {
    ui->lblPasswordNote->setText(
        passwordsRemembered
            ? tr("Passwords are kept in the desktop's credential store.")
            : tr("Passwords cannot be remembered on this desktop: no credential store answers. "
                 "Telvor asks for the password at each login."));
}
