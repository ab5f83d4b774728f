# Sourced by the scripts that run the store against the demo service on this machine.
# Needs $bin (the built programs) and $demo (where everything is written).

# Builds the service folder (sample apps, signed, packed, with feeds and a signed catalog),
# serves it over HTTPS on 127.0.0.1 and lays out a store bundle configured for it. Sets
# $port, $server (the serving process), $store and $ctl (the tesselctl inside the bundle),
# and makes the store trust the demo's private HTTPS authority.
start_demo_service() {
    mkdir -p "$demo"
    # A port nobody answers on.
    port=47110
    while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done

    "$bin/tessel-service" build-demo --from demo --keys "$demo/keys" --base-url "https://127.0.0.1:$port/" \
        --demo-app "$bin/tessel-demo-app" "$demo/service" >"$demo/trust.txt" 2>"$demo/build.log" \
        || fail "building the service failed: $(cat "$demo/build.log")"
    [ -f "$demo/tls/ca.pem" ] || "$bin/tessel-service" make-tls-cert --out "$demo/tls"

    # DEMO_ARCHIVE_RATE sends archives slowly, to see downloads under way.
    "$bin/tessel-service" serve --root "$demo/service" --port "$port" ${DEMO_ARCHIVE_RATE:+--archive-rate "$DEMO_ARCHIVE_RATE"} \
        --cert "$demo/tls/server.pem" --key "$demo/tls/server-key.pem" >"$demo/serve.log" 2>&1 &
    server=$!
    for _ in $(seq 50); do grep -q '^serving' "$demo/serve.log" && break; sleep 0.1; done
    grep -q '^serving' "$demo/serve.log" || fail "the service did not start: $(cat "$demo/serve.log")"

    # The store bundle, made as a maker makes it: the built programs configured for the demo
    # service and code-signed by the demo's chain, so that its own updater starts and trusts only
    # the demo team's releases; its archive and feed on the service, with a newer store (0.2,
    # build 2: the same programs) so that the store can show updating itself.
    rm -rf "$demo/service/store"
    make_demo_store 0.1 1 "$demo"
    make_demo_store 0.2 2 "$demo/store-0.2"
    rm -rf "$demo/store-0.2"
    store="$demo/Tessel Store.app"
    ctl="$store/Contents/MacOS/tesselctl"
    # The store trusts the demo's private certificate authority through this variable only.
    export TESSEL_EXTRA_CA_CERTIFICATES="$demo/tls/ca.pem"
}

# A store bundle in $3, version $1 and build $2, for the demo service; its archive and feed go
# to the service. Of the runtime $4 when given (scripts/store-runtime gathers one), else of
# the built programs alone, without debug information as people get them. More options for
# make-store-bundle follow.
make_demo_store() {
    local runtime="${4:-$demo/store-programs}"
    if [ -z "${4:-}" ]; then
        rm -rf "$runtime"
        mkdir -p "$runtime/MacOS"
        strip --strip-debug -o "$runtime/MacOS/tessel-store" "$bin/tessel-store"
        strip --strip-debug -o "$runtime/MacOS/tesselctl" "$bin/tesselctl"
        mkdir -p "$runtime/Resources"
        cp -r "$bin/TesselStore_TesselStore.bundle" "$runtime/Resources/"
    fi
    "$bin/tessel-service" make-store-bundle --runtime "$runtime" --service "https://127.0.0.1:$port/" \
        --issuer "$(demo_trust issuer)" --key-id "$(demo_trust key-id)" --public-key "$(demo_trust public-key)" \
        --anchor "$demo/keys/root.pem" --feed "https://127.0.0.1:$port/store/appcast.xml" \
        --update-key "$demo/keys/archive-key.pem" --version "$1" --build "$2" \
        --cert "$demo/keys/signing.pem" --key "$demo/keys/signing-key.pem" --chain "$demo/keys/intermediate.pem" \
        --screenshot "https://127.0.0.1:$port/store/explore.png" --releases "$demo/service/store" "${@:5}" "$3" \
        >"$demo/store.log" 2>&1 || fail "making the store $1 failed: $(cat "$demo/store.log")"
    [ -n "${4:-}" ] || rm -rf "$runtime"
}

sign_demo_bundle() {
    "$bin/tessel-service" sign-bundle --cert "$demo/keys/signing.pem" --key "$demo/keys/signing-key.pem" \
        --chain "$demo/keys/intermediate.pem" "$1" >/dev/null || fail "signing $1 failed"
}

# What building the service printed for the store to trust (issuer, key-id, public-key, anchor).
demo_trust() {
    awk -F'\t' -v key="$1" '$1 == key {print $2}' "$demo/trust.txt"
}

# A machine of the demo's own, emptied: home, XDG folders, temporary folder (under $1 when
# given) and Applications folder, all exported. Sets $applications.
use_demo_machine() {
    local temporary="${1:-$demo/tmp}"
    rm -rf "$demo/home" "$demo/Applications" "$demo/share" "$temporary"
    export HOME="$demo/home" XDG_DATA_HOME="$demo/home/.local/share" XDG_CACHE_HOME="$demo/home/.cache" \
        XDG_CONFIG_HOME="$demo/home/.config" XDG_DATA_DIRS="$demo/share" TMPDIR="$temporary" \
        TESSEL_SYSTEM_APPLICATIONS="$demo/Applications"
    mkdir -p "$HOME" "$TMPDIR" "$TESSEL_SYSTEM_APPLICATIONS"
    applications="$TESSEL_SYSTEM_APPLICATIONS"
}
