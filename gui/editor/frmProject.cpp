#include "frmProject.h"

#include "ui_frmProject.h"

frmProject::frmProject(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui_frmProject>()) {
    ui->setupUi(this);
    connect(ui->btnExit, &QPushButton::clicked, this, &frmProject::close);
}

frmProject::~frmProject() = default;

void frmProject::setCommParam(int protocol, runoServis* runoServicePtr, QString stationName, QTcpSocket* sock,
                              QString p, int userID) {
    given = {protocol, runoServicePtr, stationName, sock, p, userID};
    setWindowTitle(tr("Project, ") + stationName);
    ui->lblStation->setText(stationName);
}
