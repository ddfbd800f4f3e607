// The digest login's reader of WWW-Authenticate and Authorization values.

#include <cstdlib>

#include "TDigestAuth.h"
#include "TFuzzWorld.h"

int FuzzDigest(const uint8_t *aData, size_t aSize)
{
    const QByteArray bytes = FuzzBytes(aData, aSize);
    router::ReadChallenges(bytes);
    // one header line per input line, as several WWW-Authenticate lines arrive
    const std::optional<router::TDigestChallenge> challenge = router::FindDigestChallenge(bytes.split('\n'));
    if (challenge) {
        router::TDigestInput input;
        input.User = "admin";
        input.Password = "geheim";
        input.Method = "POST";
        input.Uri = "/upnp/control/x_voip";
        input.ClientNonce = "0a4f113b";
        // whatever the challenge held, the answer is one header value that reads back with
        // the response it was made with
        const QByteArray value = router::DigestAuthorization(*challenge, input);
        if (value.contains('\r') || value.contains('\n'))
            std::abort();
        const auto fields = router::ReadChallenges(value);
        if (value.size() <= router::kMaxAuthHeaderBytes
            && (!fields || fields->size() != 1
                || fields->first().Parameter("response") != router::DigestResponse(*challenge, input)))
            std::abort();
    }
    router::TDigestServer server("F!Box SOAP-Auth", "admin", "geheim");
    server.Check("POST", bytes);
    return 0;
}
