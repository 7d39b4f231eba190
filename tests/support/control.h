#pragma once

// Finding a window's control by its object name, for tests, tools and benchmarks.

#include <QAnyStringView>
#include <QObject>
#include <QString>
#include <QWidget>

namespace kelvarn::test {

// The descendant of `parent` of type T with the object name, or null when there is none (or no
// parent): the caller checks, so that a missing control fails the test where it is looked for.
template<typename T = QWidget>
T* control(const QObject* parent, QAnyStringView name)
{
    return parent ? parent->findChild<T*>(name.toString()) : nullptr;
}

} // namespace kelvarn::test
