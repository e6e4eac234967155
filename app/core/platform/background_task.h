#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <utility>

namespace tijorix {

// Runs `work` on Qt Concurrent's thread pool and hands its result to `done`
// on the thread of `context` (the GUI thread for screens and services), by
// signal, after the call has returned. When `context` is destroyed first,
// `done` never runs (the work still finishes on its thread and is dropped).
//
// `work` must not throw and must not touch objects of the calling thread: it
// gets copies of what it needs (a database connection of its own, if any).
template <typename T>
void runInBackground(QObject* context, std::function<T()> work, std::function<void(T)> done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        T result = watcher->result();
        // `done` may destroy `context` (a sign-in that closes its screen):
        // the watcher leaves it first, and `done` runs from a copy, so
        // nothing of this connection is needed once it has started.
        watcher->setParent(nullptr);
        watcher->deleteLater();
        const auto fn = done;
        fn(std::move(result));
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

}  // namespace tijorix
