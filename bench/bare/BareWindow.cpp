// The yardstick of the start benchmark: the least a Qt 6 Widgets program
// does to show fetched weather. One window with one label; HTTP/1.0
// requests over plain TCP sockets (as the program's own socket does) to
// the stand-in; the weather reply's body goes into the label. It quits
// when its window is closed, as the program does. Like the program, it
// runs on Qt's own event loop (not GLib's) and without X11 shared-memory
// images: those are the program's choices of how to use the toolkit, not
// work it does, so the yardstick makes them too, in the same way (while
// its QApplication is made, and only where the environment has not
// decided).
//
// By default it asks for the weather as soon as its window is shown. With
// --same-requests it asks what the program asks, in the program's order
// and at its pace: 10 ms after the window is shown the update file, and
// the weather once that answer has come. The program cannot ask sooner
// (the update file may lock the weather out), so only this mode tells the
// program's own work from the wait that its requests impose.
//
//   bench_bare_window HOST:PORT [--same-requests]
#include <QApplication>
#include <QLabel>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Constructs the application with each variable set that nobody has set,
// until the application exists.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
  const char* const names[] = {"QT_NO_GLIB", "QT_XCB_NO_MITSHM"};
  bool set[2] = {};
  for (int i = 0; i < 2; ++i) {
    set[i] = !qEnvironmentVariableIsSet(names[i]);
    if (set[i]) qputenv(names[i], "1");
  }
  auto app = std::make_unique<QApplication>(argc, argv);
  for (int i = 0; i < 2; ++i) {
    if (set[i]) qunsetenv(names[i]);
  }
  return app;
}

// The program's own update check waits this long after its window is made.
constexpr int kUpdateCheckDelayMs = 10;

// One GET on a socket of its own, worded as the program's socket words it;
// the server closes the connection after the reply, and done gets its body.
// A failure shows in the label instead, which then never shows the weather.
void Get(QLabel& label, const QString& hostPort, const QByteArray& path,
         std::function<void(const QByteArray&)> done) {
  const int colon = hostPort.lastIndexOf(':');
  auto* socket = new QTcpSocket(&label);
  auto reply = std::make_shared<QByteArray>();
  QObject::connect(socket, &QTcpSocket::connected, socket, [socket, hostPort, path] {
    socket->write("GET " + path + " HTTP/1.0\r\nHost: " + hostPort.toLatin1() +
                  "\r\nAccept: */*\r\nAccept-Language: en\r\n\r\n");
  });
  QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, reply] { *reply += socket->readAll(); });
  QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, reply, &label, done] {
    *reply += socket->readAll();
    socket->deleteLater();
    const qsizetype body = reply->indexOf("\r\n\r\n");
    if (body < 0) {
      label.setText(QStringLiteral("No reply."));
      return;
    }
    done(reply->mid(body + 4));
  });
  QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                   [socket, &label](QAbstractSocket::SocketError e) {
                     if (e != QAbstractSocket::RemoteHostClosedError) label.setText(socket->errorString());
                   });
  socket->connectToHost(hostPort.left(colon), hostPort.mid(colon + 1).toUShort());
}

}  // namespace

int main(int argc, char** argv) {
  const std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
  const QString hostPort = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const bool sameRequests = argc == 3 && qstrcmp(argv[2], "--same-requests") == 0;
  const int colon = hostPort.lastIndexOf(':');
  bool portOk = false;
  const quint16 port = colon > 0 ? hostPort.mid(colon + 1).toUShort(&portOk) : 0;
  if (!portOk || port == 0 || argc > 3 || (argc == 3 && !sameRequests)) {
    qWarning("usage: bench_bare_window HOST:PORT [--same-requests]");
    return 2;
  }

  QLabel label(QStringLiteral("Loading..."));
  label.setWindowTitle(QStringLiteral("Bare"));
  label.setTextFormat(Qt::PlainText);
  label.setWordWrap(true);
  label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label.resize(500, 250);
  label.show();

  const auto weather = [&label, hostPort] {
    Get(label, hostPort, "/breezeling/weather?location=Naseby,%20Otago,%20New%20Zealand",
        [&label](const QByteArray& body) { label.setText(QString::fromUtf8(body)); });
  };
  if (sameRequests) {
    QTimer::singleShot(kUpdateCheckDelayMs, &label, [&label, hostPort, weather] {
      Get(label, hostPort, "/updates/breezeling-remote.txt", [weather](const QByteArray&) { weather(); });
    });
  } else {
    weather();
  }
  return app->exec();
}
