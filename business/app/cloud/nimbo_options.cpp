/*
 * Turns the options record into the CBOR map that the core plug-in takes. It also builds the
 * record from the TAVREL_NIMBO_* values that were fixed when the build was configured.
 */
#include "app/cloud/nimbo_options.h"

namespace tavrel {

QCborMap NimboOptions::toCbor() const {
    // "apiKey" and "storageBucket" are the keys that the core client reads back from the default
    // app to check that it matches.
    return QCborMap{{QStringLiteral("apiKey"), apiKey},
                    {QStringLiteral("appId"), appId},
                    {QStringLiteral("messagingSenderId"), messagingSenderId},
                    {QStringLiteral("projectId"), projectId},
                    {QStringLiteral("authDomain"), authDomain},
                    {QStringLiteral("storageBucket"), storageBucket},
                    {QStringLiteral("measurementId"), measurementId}};
}

// Each macro must expand to a string literal for QStringLiteral. The values fill the fields in
// declaration order, apiKey first and measurementId last.
NimboOptions cloudOptions() {
    return NimboOptions{QStringLiteral(TAVREL_NIMBO_API_KEY),
                        QStringLiteral(TAVREL_NIMBO_APP_ID),
                        QStringLiteral(TAVREL_NIMBO_MESSAGING_SENDER_ID),
                        QStringLiteral(TAVREL_NIMBO_PROJECT_ID),
                        QStringLiteral(TAVREL_NIMBO_AUTH_DOMAIN),
                        QStringLiteral(TAVREL_NIMBO_STORAGE_BUCKET),
                        QStringLiteral(TAVREL_NIMBO_MEASUREMENT_ID)};
}

}  // namespace tavrel
