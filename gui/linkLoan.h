#pragma once

// A tool window's turn on the link of another session (the editor's): the owner lets go of the
// link while the window's own session works with it, so that none of the owner's steps (a
// connection test on a timer) can use it at the same time, and gets it back afterwards. The owner
// may go first (the editor is deleted before the windows it opened): the link then keeps no
// receiver, so that no notice reaches a window that is gone.

#include "moduleSession.h"
#include "toolHandOver.h"

#include <QCoreApplication>
#include <QPointer>

class QWidget;

class LinkLoan {
    Q_DECLARE_TR_FUNCTIONS(LinkLoan)

public:
    LinkLoan(ModuleSession& owner, ModuleSession& borrower);
    ~LinkLoan();
    LinkLoan(const LinkLoan&) = delete;
    LinkLoan& operator=(const LinkLoan&) = delete;

    // The owner has a link (a module is connected) and still exists; otherwise false after a box
    // on `parent` that says so.
    bool refuseWithoutModule(QWidget* parent) const;
    // The link goes to the borrower; false after a box on `parent` that says why not.
    bool borrow(QWidget* parent);
    // Back to the owner; nothing when nothing is lent.
    void giveBack();
    bool isLent() const { return lent.link != nullptr; }

private:
    ModuleSession& owner;
    QPointer<ModuleSession> ownerAlive;
    ModuleSession& borrower;
    ToolHandOver lent;
};
