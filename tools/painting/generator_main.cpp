/*
 * Shared start of the generators: it picks the offscreen platform when none is set, takes the
 * output folder as the only argument, creates it, runs `generate` on it and prints the errors it
 * returns in sorted order.
 */
#include "generator_main.h"

#include <QGuiApplication>
#include <QTextStream>

int runGenerator(int argc, char* argv[], const char* name,
                 const std::function<QStringList(const QDir&)>& generate) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    // The argument list includes the program's own name, so two entries means exactly one folder
    // was given.
    if (args.size() != 2) {
        err << "usage: " << name << " <output-folder>\n";
        return 2;
    }
    const QDir out(args[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        err << out.path() << ": cannot create the folder\n";
        return 1;
    }
    QStringList errors = generate(out);
    // Empty strings in the result count as no error, so they are removed before the exit status is
    // decided.
    errors.removeAll(QString());
    errors.sort();
    for (const QString& error : errors) {
        err << error << '\n';
    }
    return errors.isEmpty() ? 0 : 1;
}
