#pragma once
// The one object of a kind that the application object owns, made at first need; none without
// an application object:
//
//   OpenReads* reads = ApplicationChild<OpenReads>("OpenReads");  // T(QObject* parent)

#include <QCoreApplication>
#include <QString>

template <typename T>
T* ApplicationChild(const char* name) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        return nullptr;
    }
    const QString objectName = QString::fromLatin1(name);
    if (auto* child = application->findChild<T*>(objectName, Qt::FindDirectChildrenOnly)) {
        return child;
    }
    auto* child = new T(application);  // owned by the application
    child->setObjectName(objectName);
    return child;
}
