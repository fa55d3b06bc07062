// A workstation across a network, set up as the README's office: the server takes this clerk's
// login over TLS only, and the workstation checks the server's certificate against the
// office's own certificate authority (sslmode=verify-full). Every other way in is refused with
// a sentence that names the server and never the password.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "server_fixture.h"

namespace {

// Runs openssl; its output, or a failed assertion with it.
QString OpenSsl(const QStringList& arguments) {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", arguments);
    const bool finished = openssl.waitForFinished(30000);
    const QString output = QString::fromUtf8(openssl.readAll());
    EXPECT_TRUE(finished && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0)
        << "openssl " << arguments.join(' ').toStdString() << ": " << output.toStdString();
    return output;
}

// A certificate authority of another making, under the given subject; its certificate's path.
QString MakeAuthority(const QTemporaryDir& folder, const QString& file, const QString& subject) {
    const QString certificate = folder.filePath(file + ".crt");
    OpenSsl({"req", "-x509", "-new", "-nodes", "-newkey", "ec", "-pkeyopt",
             "ec_paramgen_curve:prime256v1", "-days", "1", "-subj", subject, "-keyout",
             folder.filePath(file + ".key"), "-out", certificate});
    return certificate;
}

// The subject of a certificate as -subj takes it ("/CN=...").
QString SubjectOf(const QString& certificate) {
    return OpenSsl({"x509", "-in", certificate, "-noout", "-subject", "-nameopt", "compat"})
        .trimmed()
        .remove(QRegularExpression("^subject="));
}

QString Quoted(const QString& value) {
    return "'" + QString(value).replace('\\', "\\\\").replace('\'', "\\'") + "'";
}

}  // namespace

TEST(ServerTlsTest, OnlyVerifiedTlsReachesTheServerAndRefusalsNameIt) {
    const testsupport::ServerDatabase database(RequiredTestServer(), true);
    const testsupport::TestServer& server = database.server();
    ASSERT_FALSE(server.tlsClerk.isEmpty() || server.caFile.isEmpty())
        << "the test server's connection file names no TLS login or authority";
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    // Another office's authority, and one that copies the name of ours with a key of its own:
    // the certificate must be signed by ours, not merely name it as its issuer.
    const QString otherOffice = MakeAuthority(folder, "other", "/CN=Another office CA");
    const QString namesake = MakeAuthority(folder, "namesake", SubjectOf(server.caFile));
    ASSERT_FALSE(HasFailure());
    // The password where the README keeps it, out of the connection string.
    const QString passwordFile = folder.filePath("pgpass");
    {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("localhost:%1:%2:%3:%4\n")
                       .arg(server.port, database.name(), server.tlsClerk, server.tlsPassword)
                       .toUtf8());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QString verified = database.tlsConnection(server.tlsPassword);
    const QString cannotConnect = "Cannot connect to database " + database.name();
    const QString atLocalhost = "the database server at localhost port " + server.port;
    struct Case {
        const char* what;
        QString connection;
        QStringList refusal = {};  // the parts of the message; none when it connects
        bool inSetting = false;    // database/connection of the settings, not the variable
        bool passwordFile = false;
    };
    const Case cases[] = {
        {.what = "verify-full with the office's authority", .connection = verified},
        {.what = "the setting without a password, the password in the password file",
         .connection = database.tlsConnection({}),
         .inSetting = true,
         .passwordFile = true},
        {.what = "verify-full at 127.0.0.1, which the certificate names as well",
         .connection = verified + " host=127.0.0.1"},  // the last word counts
        {.what = "the TLS login in plain TCP",
         .connection = verified + " sslmode=disable",
         .refusal = {cannotConnect, atLocalhost, "pg_hba.conf rejects", "no encryption"}},
        {.what = "an authority that did not sign the server's certificate",
         .connection = verified + " sslrootcert=" + Quoted(otherOffice),
         .refusal = {cannotConnect, atLocalhost, "certificate verify failed"}},
        {.what = "an authority of the same name with another key",
         .connection = verified + " sslrootcert=" + Quoted(namesake),
         .refusal = {cannotConnect, atLocalhost, "certificate verify failed"}},
        {.what = "an authority file that is not there",
         .connection = verified + " sslrootcert=" + Quoted(folder.filePath("missing-ca.crt")),
         .refusal = {cannotConnect, atLocalhost, "certificate authority file that sslrootcert",
                     "root certificate file"}},
        {.what = "a host name the certificate does not hold",
         .connection = verified + " host=office-server hostaddr=127.0.0.1",
         .refusal = {cannotConnect, "the database server at office-server port " + server.port,
                     "does not match host name \"office-server\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                               kSettingsOrganisation);
            if (c.inSetting) {
                settings.setValue(kServerConnectionKey, c.connection);
            } else {
                settings.remove(kServerConnectionKey);
            }
        }
        const testsupport::ScopedEnvironment variable(kServerConnectionVariable,
                                                      c.inSetting ? QString() : c.connection);
        // An empty PGPASSFILE would mean the user's own ~/.pgpass: name a missing one instead.
        const testsupport::ScopedEnvironment passwords(
            "PGPASSFILE", c.passwordFile ? passwordFile : folder.filePath("no-pgpass"));
        QStringList seen;  // each session of the program: whether encrypted, and its login
        const QString error = ErrorOf([&] {
            const auto engine = OpenAsStarted(kDataMdb);
            EXPECT_EQ(engine->fetch(ProgramQueries::kAllCustomers.text, {}).rows.size(), 5u);
            seen = database.column(
                "SELECT ssl::text || '|' || usename FROM pg_stat_ssl JOIN pg_stat_activity "
                "USING (pid) WHERE datname = current_database() AND pid <> pg_backend_pid()");
        });
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            // Encrypted, and as the login that may come in no other way.
            EXPECT_EQ(seen.join('\n').toStdString(), ("true|" + server.tlsClerk).toStdString());
        } else {
            EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
            for (const QString& part : c.refusal) {
                EXPECT_TRUE(error.contains(part))
                    << error.toStdString() << "\nlacks " << part.toStdString();
            }
        }
        EXPECT_FALSE(error.contains(server.tlsPassword)) << error.toStdString();
        EXPECT_FALSE(error.contains(c.connection)) << error.toStdString();
    }
}
