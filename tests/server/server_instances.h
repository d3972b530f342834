/*
 * Starts and stops the external processes for tests with several server instances. ServerInstance
 * launches the server binary with the given arguments and reads its port from the first line it
 * prints. Balancer writes an nginx configuration into a temporary directory and runs nginx in the
 * foreground in front of those ports. The instances must be running before a Balancer is built,
 * since it takes their ports along with a port from freePort. Each class owns a QProcess that its
 * destructor stops, and callers check error() or started() before use.
 */
#pragma once

// Reference-server processes and an nginx in front of them, for the tests of several instances.

#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A halvora-server process. Empty error() when it listens.
class ServerInstance {
public:
    // Blocks until the server has printed one whole line or a wait has timed out; on any failure
    // m_error is set and port() stays 0.
    ServerInstance(const std::vector<std::string> &arguments) {
        QStringList list;
        for (const auto &argument : arguments) {
            list << QString::fromStdString(argument);
        }
        m_process.setProgram(QStringLiteral(HALVORA_SERVER_PATH));
        m_process.setArguments(list);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            m_error = "cannot start halvora-server";
            return;
        }
        QByteArray output;
        // Collects stdout until it holds a newline; the loop also ends after 20 seconds with no
        // new output, leaving a partial line for the checks below.
        while (!output.contains('\n') && m_process.waitForReadyRead(20000)) {
            output += m_process.readAllStandardOutput();
        }
        const qsizetype at = output.indexOf("listening: ");
        const qsizetype colon = output.lastIndexOf(':', output.indexOf('\n', at));
        if (at < 0 || colon < 0) {
            // Stderr is appended so the message shows why no listening line came.
            m_error =
                "no listening line: " + (output + m_process.readAllStandardError()).toStdString();
            return;
        }
        // trimmed() drops a trailing carriage return or spaces; text that is not a number makes
        // toInt() return 0.
        m_port = output.mid(colon + 1, output.indexOf('\n', at) - colon - 1).trimmed().toInt();
    }
    // Terminates first so the server can shut down in order, and kills only if it is still running
    // after ten seconds.
    ~ServerInstance() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }
    const std::string &error() const { return m_error; }
    int port() const { return m_port; }
    // SIGKILL gives the process no chance to clean up; the wait lets QProcess see the exit, so the
    // destructor finds it not running.
    void killHard() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    std::string m_error;
    int m_port = 0;
};

// nginx on loopback, round robin over the given ports; each answer names the instance that gave
// it in X-Upstream.
class Balancer {
public:
    // Every path nginx writes is kept inside the temporary directory, so it needs no system
    // directories. "user root" is written only under root, so workers keep the test's user instead
    // of switching to nginx's default one.
    Balancer(const std::vector<int> &ports, int port)
        : m_port(port) {
        const std::string dir = m_dir.path().toStdString();
        std::string upstreams;
        for (int port : ports) {
            upstreams += "    server 127.0.0.1:" + std::to_string(port) + ";\n";
        }
        // Keepalive with HTTP/1.1 and an empty Connection header lets nginx reuse upstream
        // connections. With buffering and the body size limit off, large bodies stream through.
        // "always" adds X-Upstream to error answers too.
        std::ofstream(dir + "/nginx.conf")
            << (geteuid() == 0 ? "user root;\n" : "") << "worker_processes 1;\n"
            << "pid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log;\n"
            << "events { worker_connections 512; }\nhttp {\n  access_log off;\n"
            << "  client_body_temp_path " << dir << "/body;\n  proxy_temp_path " << dir
            << "/proxy;\n  fastcgi_temp_path " << dir << "/fastcgi;\n  uwsgi_temp_path " << dir
            << "/uwsgi;\n  scgi_temp_path " << dir << "/scgi;\n"
            << "  upstream halvora {\n"
            << upstreams << "    keepalive 16;\n  }\n"
            << "  server {\n    listen 127.0.0.1:" << m_port << ";\n"
            << "    client_max_body_size 0;\n    proxy_request_buffering off;\n"
            << "    proxy_buffering off;\n    proxy_http_version 1.1;\n"
            << "    proxy_read_timeout 120s;\n    proxy_send_timeout 120s;\n"
            << "    location / {\n      proxy_pass http://halvora;\n"
            << "      proxy_set_header Connection \"\";\n"
            << "      proxy_set_header X-Forwarded-For $remote_addr;\n"
            << "      add_header X-Upstream $upstream_addr always;\n    }\n  }\n}\n";
        m_process.setProgram(QStringLiteral("/usr/sbin/nginx"));
        // "daemon off" keeps the master process in the foreground, so QProcess tracks and stops
        // nginx itself.
        m_process.setArguments({QStringLiteral("-p"), m_dir.path(), QStringLiteral("-c"),
                                m_dir.path() + "/nginx.conf", QStringLiteral("-g"),
                                QStringLiteral("daemon off;")});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        m_started = m_process.waitForStarted(10000);
    }
    ~Balancer() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Also requires nginx to be running now, so one that exited after starting, for instance on a
    // bad configuration, counts as not started.
    bool started() const { return m_started && m_process.state() == QProcess::Running; }
    int port() const { return m_port; }
    std::string log() { return m_process.readAll().toStdString(); }

    // Binding to port 0 lets the kernel pick an unused loopback port; getsockname reads it back
    // and the socket is closed, leaving the port for the caller.
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_started = false;
};
