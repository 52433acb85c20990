#pragma once

// Composes one SMS (phone number and text) for the simulation window's list.

#include <QDialog>

#include <memory>

class Ui_frmNewSMS;
class frmSimulation;

class frmNewSMS : public QDialog {
    Q_OBJECT

public:
    explicit frmNewSMS(frmSimulation* window);
    ~frmNewSMS() override;

public slots:
    void addNewSMS();
    void AddCross();
    void languageChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_frmNewSMS> ui;
    frmSimulation* window;
};
