#pragma once
// The getter's options as the old internet layer named them: the access
// type of the session and the set of request flags.

#include <QtGlobal>
#include <initializer_list>

enum class TOpenOptions {
    ooPreconfig,
    ooDirect,
    ooGatewayInternetAccess,
    ooProxy,
    ooPreConfigInternetAccess,
    ooLocalInternetAccess,
    ooCernProxyInternetAccess,
};

// 0 preconfigured (curl's proxy environment variables), 1 direct (no
// proxy), 2 gateway, 3 named proxy.
quint32 AccessTypeOf(TOpenOptions options);

enum class TOpenURLOptionStyle {
    ouReload,
    ouRawData,
    ouExistingConnect,
    ouAsync,
    ouPassive,
    ouNoCacheWrite,
    ouDontCache,
    ouMakePersistent,
    ouOffline,
    ouSecure,
    ouKeepConnection,
    ouNoAutoRedirect,
    ouNoReadPrefetch,
    ouIgnoreCertCNInvalid,
    ouIgnoreCertDateInvalid,
    ouIgnoreRedirectToHTTPS,
    ouIgnoreRedirectToHTTP,
};

// The request flag a member stands for (ouNoCacheWrite and ouDontCache
// stand for the same one).
quint32 RequestFlagOf(TOpenURLOptionStyle style);

constexpr quint32 kFlagNoAutoRedirect = 0x00200000;

class TOpenURLOptions {
public:
    constexpr TOpenURLOptions() = default;
    constexpr TOpenURLOptions(std::initializer_list<TOpenURLOptionStyle> styles)
    {
        for (const TOpenURLOptionStyle style : styles)
            FMembers |= Bit(style);
    }
    constexpr bool Contains(TOpenURLOptionStyle style) const { return (FMembers & Bit(style)) != 0; }
    constexpr void Include(TOpenURLOptionStyle style) { FMembers |= Bit(style); }
    constexpr void Exclude(TOpenURLOptionStyle style) { FMembers &= ~Bit(style); }
    friend constexpr bool operator==(TOpenURLOptions, TOpenURLOptions) = default;

    // The bitwise or of the members' flags.
    quint32 RequestFlags() const;

private:
    static constexpr quint32 Bit(TOpenURLOptionStyle style) { return quint32(1) << static_cast<int>(style); }
    quint32 FMembers = 0;
};
