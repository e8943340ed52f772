#pragma once

#include <QCborMap>
#include <QString>

namespace tavrel {

// The options record with which the app initialises the cloud backend's default app: one text
// for each of its seven roles. Every other option that the backend knows stays empty.
struct NimboOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;
    QString measurementId;

    // The record as the core plug-in takes it: a map of the seven texts.
    QCborMap toCbor() const;
};

// The deployment values that the build was configured with (the TAVREL_NIMBO_* cache settings).
NimboOptions cloudOptions();

}  // namespace tavrel
