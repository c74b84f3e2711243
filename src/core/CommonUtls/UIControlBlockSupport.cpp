/*
 * Lets a control run one replaceable block for several events. The first call hangs a holder on
 * the control as its child; later calls find that holder, swap its block and hook up only events
 * not seen before. The actions read the block when they fire, so a swap reaches the earlier events
 * too.
 */
#include "core/CommonUtls/UIControlBlockSupport.h"

#include <QObject>
#include <QPointer>

#include <set>

namespace {

constexpr char kHolderName[] = "yd_blockSupport";

// Lives as the control's child: the block and the events it already answers.
class BlockHolder : public QObject {
public:
    explicit BlockHolder(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kHolderName)); }
    std::function<void()> block;
    std::set<ui::Control::Event> events;
};

} // namespace

void UIControlBlockSupport::addblock(ui::Control *control, std::function<void()> block,
                                     std::initializer_list<ui::Control::Event> events) {
    if (!control)
        return;
    BlockHolder *holder = nullptr;
    for (QObject *child : control->children()) {
        // The holder class has no Q_OBJECT macro, so qobject_cast cannot be used on it.
        if ((holder = dynamic_cast<BlockHolder *>(child)))
            break;
    }
    if (!holder)
        holder = new BlockHolder(control);
    holder->block = std::move(block);
    QPointer<QObject> guard(holder);
    for (const ui::Control::Event event : events) {
        // A second action for the same event would run the block twice.
        if (!holder->events.insert(event).second)
            continue;
        control->addAction(
            [guard] {
                // The holder dies with its control, which clears the guard.
                if (!guard)
                    return;
                auto block = dynamic_cast<BlockHolder *>(guard.data())->block; // it may replace itself
                if (block)
                    block();
            },
            event);
    }
}
