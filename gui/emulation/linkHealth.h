#pragma once

// How the live window's polls are going: when the module last answered and how many polls in a
// row it has not, as one line for the user.

#include <QCoreApplication>
#include <QDateTime>

class LinkHealth {
    Q_DECLARE_TR_FUNCTIONS(LinkHealth)

public:
    void succeeded(const QDateTime& at);
    void failed();

    bool failing() const { return failuresInRow > 0; }
    int failures() const { return failuresInRow; }
    const QDateTime& lastSuccess() const { return lastAnswer; }
    QString text() const;

private:
    QDateTime lastAnswer; // invalid until the module first answers
    int failuresInRow = 0;
};
