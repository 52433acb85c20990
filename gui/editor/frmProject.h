#pragma once

// Stand-in for the project window until it is built: it takes over the connection from the main
// window and shows the station it is connected to.

#include "toolHandOver.h"

#include <QDialog>

#include <memory>

class Ui_frmProject;

class frmProject : public QDialog {
    Q_OBJECT

public:
    explicit frmProject(QWidget* parent = nullptr);
    ~frmProject() override;

    const ToolHandOver& handOver() const { return given; }

public slots:
    virtual void setCommParam(int protocol, runoServis* runoServicePtr, QString stationName, QTcpSocket* sock,
                              QString p, int userID);

private:
    std::unique_ptr<Ui_frmProject> ui;
    ToolHandOver given;
};
