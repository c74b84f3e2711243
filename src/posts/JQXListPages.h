#pragma once

#include "core/net/JQXListAnswer.h"
#include "platform/rx/Observable.h"

#include <QList>

// The rows of a list answer as a page stream: an accepted page gives its rows; a
// refusal (or an answer that is no page) fails the page with the service's words, so
// the list keeps what it shows and the page says why.
template <typename Row> rx::Observable<QList<Row>> rowsOf(const rx::Observable<JQXListAnswer<Row>> &answers) {
    return answers.flatMap([](const JQXListAnswer<Row> &answer) {
        if (!answer.accepted)
            return rx::Observable<QList<Row>>::error(answer.failure());
        return rx::Observable<QList<Row>>::just(answer.items);
    });
}
