#pragma once
// A page's widget found by its object name, as the tests drive pages whose
// widgets are private. A missing name stops the test program at once: every
// later step would only report a null pointer.

#include <QObject>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace kesta::test {

template <class T>
T *namedChild(const QObject *root, const char *name)
{
    T *child = root->findChild<T *>(QLatin1String(name));
    if (!child) {
        std::fprintf(stderr, "FAIL: no %s named \"%s\" under %s\n", T::staticMetaObject.className(), name,
                     qPrintable(root->objectName()));
        std::abort();
    }
    return child;
}

// The base of a page's widget list for tests: each accessor names one widget.
class NamedChildren
{
public:
    explicit NamedChildren(const QObject *root)
        : m_root(root)
    {
    }

protected:
    template <class T>
    T *get(const char *name) const
    {
        return namedChild<T>(m_root, name);
    }

private:
    const QObject *m_root;
};

} // namespace kesta::test
