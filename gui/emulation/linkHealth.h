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
    // The module answered, but with no values to show yet (its configuration was read).
    void answered() { failuresInRow = 0; }
    // The connection is gone: the values shown are the last ones until it is made again.
    void lost(const QDateTime& at) { lostAt = at; }
    void reconnected() { lostAt = QDateTime(); }

    bool isLost() const { return lostAt.isValid(); }
    bool failing() const { return failuresInRow > 0 || isLost(); }
    int failures() const { return failuresInRow; }
    const QDateTime& lastSuccess() const { return lastAnswer; }
    QString text() const;

private:
    QDateTime lastAnswer; // invalid until the module first answers with values
    QDateTime lostAt;     // invalid while the connection stands
    int failuresInRow = 0;
};
