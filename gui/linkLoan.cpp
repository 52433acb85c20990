/*
 * Moves a ToolHandOver from the owner session to the borrower and back. ownerAlive tracks whether
 * the owner still exists.
 */
#include "linkLoan.h"

#include "messages.h"
#include "runoServis.h"

#include <utility>

LinkLoan::LinkLoan(ModuleSession& lender, ModuleSession& taker)
    : owner(lender), ownerAlive(&lender), borrower(taker) {}

LinkLoan::~LinkLoan() {
    giveBack();
}

bool LinkLoan::refuseWithoutModule(QWidget* parent) const {
    // ownerAlive becomes null when the owner is destroyed, and it is checked before the owner
    // reference is used.
    if (ownerAlive && owner.hasLink())
        return false;
    messages::error(parent, tr("No module is connected. Connect to the module from the main window first."));
    return true;
}

bool LinkLoan::borrow(QWidget* parent) {
    if (refuseWithoutModule(parent))
        return false;
    if (!owner.isIdle() || owner.codecRunning()) {
        messages::error(parent,
                        tr("The editor is still working with the module. Wait until it has finished."));
        return false;
    }
    lent = owner.handOver();
    // The owner is detached before the borrower is attached, so the two sessions never hold the
    // link together.
    owner.attach({});
    borrower.attach(lent);
    return true;
}

void LinkLoan::giveBack() {
    if (!lent.link)
        return;
    borrower.attach({});
    // lent is cleared first, so a later giveBack from the destructor returns at once.
    const ToolHandOver given = std::exchange(lent, {});
    if (ownerAlive)
        owner.attach(given);
    else if (given.link->receiver == &borrower)
        given.link->receiver = nullptr;
}
