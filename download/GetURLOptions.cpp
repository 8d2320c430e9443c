/*
 * Maps the option enums to the numbers of the old internet layer. Each TOpenOptions becomes one of
 * four access types, and each TOpenURLOptionStyle becomes a request flag by its position in a
 * table.
 */
#include "GetURLOptions.h"

#include <array>

quint32 AccessTypeOf(TOpenOptions options)
{
    switch (options) {
    case TOpenOptions::ooPreconfig:
    case TOpenOptions::ooPreConfigInternetAccess:
        return 0;
    case TOpenOptions::ooDirect:
    case TOpenOptions::ooLocalInternetAccess:
        return 1;
    case TOpenOptions::ooGatewayInternetAccess:
        return 2;
    case TOpenOptions::ooProxy:
    case TOpenOptions::ooCernProxyInternetAccess:
        return 3;
    }
    // Reached only for a value outside the enumerators, which is treated as preconfigured.
    return 0;
}

namespace {

// In the order of TOpenURLOptionStyle.
constexpr std::array<quint32, 17> kFlags = {
    0x80000000, 0x40000000, 0x20000000, 0x10000000, 0x08000000, 0x04000000,
    0x04000000, 0x02000000, 0x01000000, 0x00800000, 0x00400000, kFlagNoAutoRedirect,
    0x00100000, 0x00001000, 0x00002000, 0x00004000, 0x00008000,
};

} // namespace

quint32 RequestFlagOf(TOpenURLOptionStyle style)
{
    // The table must keep one entry per enumerator, in order: 17 for 17 styles.
    return kFlags[static_cast<std::size_t>(style)];
}

quint32 TOpenURLOptions::RequestFlags() const
{
    quint32 flags = 0;
    // Members that share a flag simply OR in the same bit.
    for (std::size_t i = 0; i < kFlags.size(); ++i)
        if (Contains(static_cast<TOpenURLOptionStyle>(i)))
            flags |= kFlags[i];
    return flags;
}
