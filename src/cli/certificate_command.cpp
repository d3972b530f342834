/*
 * Writes the certificate PDF of one Nolt. It fetches the details, resolves the target path from
 * the cleaned name before building anything, creates the PDF with NoltCertificate::make and stores
 * it with writeFileAtomically. It then prints the path, or under --json the id, path and byte
 * count.
 */
#include "api/api_service.h"
#include "cli_session.h"
#include "command_context.h"
#include "command_support.h"
#include "console.h"
#include "documents/nolt_certificate.h"
#include "models/ordered_json.h"
#include "platform/atomic_file_write.h"

QCoro::Task<> runCertificate(CommandContext context) {
    ApiService &api = context.session->api();
    const QString noltId = context.args.value(0);
    const GetNoltDto details = co_await api.getNoltDetails(noltId);
    // The name comes from the server: cleaned, so that it stays a name inside the folder.
    const QString target = outputPath(context, NoltCertificate::safeFileName(details.name));
    const QByteArray pdf = co_await NoltCertificate::make(api, details);
    writeFileAtomically(target, pdf);
    if (context.json) {
        OrderedJsonObject json;
        json.add(QStringLiteral("nolt_id"), noltId)
            .add(QStringLiteral("path"), target)
            .add(QStringLiteral("bytes"), qint64(pdf.size()));
        context.console->outJson(json.toJson());
    } else {
        context.console->out(target);
    }
}
