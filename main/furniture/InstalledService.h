#pragma once
// A replaceable program-wide service lives as a child of the application object, so that it
// exists exactly as long as the program and tests can put their own in its place:
//
//   PromptService::install(new RecordingPrompts);   // the application object owns it now
//   PromptService::current().AskQuestion(...);      // reaches the recording one

#include <QCoreApplication>
#include <QObject>

template <class Service>
Service& CurrentService() {
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT_X(app, "CurrentService", "needs the application object");
    if (auto* installed = app->findChild<Service*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *installed;
    }
    return *new Service(app);
}

// Replaces the installed service (deleting the previous one) and hands ownership to the
// application object.
template <class Service>
void InstallService(Service* service) {
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT_X(app, "InstallService", "needs the application object");
    const auto previous = app->findChildren<Service*>(QString(), Qt::FindDirectChildrenOnly);
    for (Service* old : previous) {
        if (old != service) {
            delete old;
        }
    }
    service->setParent(app);
}
