// The editor's side of the module: taking over the connection, the connection test, reading and
// writing the module's EEPROM, calibration and the link's notices. For now only the hand-over and
// the connection test that picks the module's EEPROM version.

#include "editor/frmProject.h"
#include "ui_frmProject.h"

#include "runoServis.h"

#include <QTcpSocket>
#include <QTimer>

void frmProject::setCommParam(int protocol, runoServis* runoServicePtr, QString stationName, QTcpSocket* sock,
                              QString p, int userID) {
    given = {protocol, runoServicePtr, stationName, sock, p, userID};
    commPassword = p;
    socket = sock;
    runoService = runoServicePtr;
    ui->btnWriteEEPROM->setEnabled(userID == 0);
    setWindowTitle(tr("Project, ") + stationName);
    QTimer::singleShot(protocol == ProtocolSerial ? 250 : 5000, this, &frmProject::timerConnectionExpired);
}

void frmProject::socketDisconnected() {}

void frmProject::timerConnectionExpired() {
    TestConnection();
}

int frmProject::TestConnection() {
    QString text = tr("Communication in progress, please wait.");
    Progress(&text);
    QString firmware, eeprom, model;
    if (!runoService || runoService->readVersion(firmware, eeprom, model) != 0)
        return -1;
    ui->teHW->setPlainText(tr("Model: ") + model + QLatin1Char('\n') + tr("Firmware version: ") + firmware +
                           QLatin1Char('\n') + tr("EEPROM version: ") + eeprom);
    eepromVersion = eeprom;
    SetEnableAllEEPVer(&eepromVersion);
    return 0;
}

void frmProject::ReadEEPROM_runo() {}

void frmProject::WriteEEPROM_runo() {}

void frmProject::Calibration() {}

bool frmProject::event(QEvent* e) {
    return QDialog::event(e);
}

void frmProject::directReadTimedOut() {}

void frmProject::Progress(QString* text) {
    ui->teHW->clear();
    ui->teHW->setPlainText(*text);
}
