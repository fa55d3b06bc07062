#!/usr/bin/env bash
# A private PostgreSQL server for the tests, in a folder of the build tree:
#
#   test-postgres.sh start <dir>    initdb, start, load the template databases
#   test-postgres.sh halt <dir>     stop it, keeping its data
#   test-postgres.sh restart <dir>  stop (when running) and start it again, same port and socket
#   test-postgres.sh pause <dir>    freeze every process of it (SIGSTOP); resume <dir> thaws them
#   test-postgres.sh stop <dir>     stop it and remove its data
#
# It listens on a Unix socket (trust) and on 127.0.0.1 only, on a free port, where a role with
# a password logs in by scram-sha-256. TLS is on, with a certificate for localhost and
# 127.0.0.1 from a throwaway certificate authority made at start; a second clerk may log in
# over TLS only, as the README's office is set up (hostssl, and hostnossl ... reject).
# <dir>/connection.env tells the tests how to reach it: socket folder, port, the superuser, a
# clerk's login (in quote_clerk) and its password, the TLS-only clerk and password, the
# authority's certificate, the templates (quote_template: db/postgresql/schema.sql;
# quote_sample: the same with the sample rows).
# As root the server runs as the postgres user. When that user cannot reach <dir> (a private
# temporary folder), or the socket's path would pass the ~100 bytes a socket name may have,
# the data or the socket go to a short folder of their own under /tmp, recorded in the file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
action="${1:?start, halt, restart, pause, resume or stop}"
dir="${2:?the folder of the test server}"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
info="$dir/connection.env"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/initdb" ] || { echo "test-postgres: no PostgreSQL server installed" >&2; exit 1; }

as_server() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# A folder the server's user owns, under <dir> when it can reach it, else under /tmp.
server_folder() {
    local wanted="$1" folder
    mkdir -p "$wanted"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$wanted"
    if as_server test -w "$wanted" && [ ${#wanted} -lt "${2:-1000}" ]; then
        echo "$wanted"
        return
    fi
    rmdir "$wanted" 2>/dev/null || true
    folder="$(mktemp -d /tmp/quote-pg.XXXXXX)"
    chmod 755 "$folder"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
    echo "$folder"
}

free_port() {
    local port
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 30000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    echo "test-postgres: no free port found" >&2
    exit 1
}

server_options() {
    echo "-c listen_addresses=127.0.0.1 -c port=$PORT -c unix_socket_directories=$SOCKET" \
        "-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c lc_messages=C" \
        "-c max_connections=200" \
        "-c ssl=on -c ssl_cert_file=$TLS/server.crt -c ssl_key_file=$TLS/server.key"
}

# openssl, as the server's user, its chatter kept in <dir>/openssl.log unless it fails.
openssl_as_server() {
    as_server openssl "$@" 2>>"$dir/openssl.log" ||
        { echo "test-postgres: openssl $1 failed:" >&2; cat "$dir/openssl.log" >&2; exit 1; }
}

# The office's certificate authority and the server's certificate from it, made as the README
# makes them; the keys readable by the server's user alone, as the server demands.
make_certificates() {
    : >"$dir/openssl.log"
    as_server mkdir -p "$TLS"
    openssl_as_server req -x509 -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
        -days 2 -subj "/CN=Quote test office CA" -keyout "$TLS/ca.key" -out "$TLS/ca.crt"
    openssl_as_server req -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
        -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
        -keyout "$TLS/server.key" -out "$TLS/server.csr"
    openssl_as_server x509 -req -in "$TLS/server.csr" -CA "$TLS/ca.crt" -CAkey "$TLS/ca.key" \
        -copy_extensions copy -days 2 -out "$TLS/server.crt"
    as_server chmod 600 "$TLS/ca.key" "$TLS/server.key"
}

stop_server() {
    [ -f "$info" ] || return 0
    # shellcheck disable=SC1090
    source "$info"
    if [ -d "$DATA" ]; then
        as_server "$bin/pg_ctl" -D "$DATA" -m immediate -w stop >/dev/null 2>&1 || true
        rm -rf "$DATA"
    fi
    [ "$SOCKET" != "$dir/socket" ] && rm -rf "$SOCKET"
    rm -rf "$HOME_FOLDER/tls"
    [ "$HOME_FOLDER" != "$dir/server" ] && rm -rf "$HOME_FOLDER"
    rm -f "$info"
}

psql_super() {
    "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCKET" -p "$PORT" -U postgres "$@"
}

start_server() {
    stop_server  # what an interrupted run left behind
    HOME_FOLDER="$(server_folder "$dir/server")"
    DATA="$HOME_FOLDER/data"
    as_server "$bin/initdb" -D "$DATA" -U postgres -E UTF8 --no-locale --auth-local=trust \
        --auth-host=scram-sha-256 >"$dir/initdb.log"
    # 127.0.0.1 only, and only with a password; clerk_bob over TLS only (the first line that
    # matches counts), while the others may still use plain TCP, as a test's proxy forwards it.
    printf '%s\n' 'local all all trust' \
        'hostnossl all clerk_bob 127.0.0.1/32 reject' \
        'hostssl all clerk_bob 127.0.0.1/32 scram-sha-256' \
        'host all all 127.0.0.1/32 scram-sha-256' |
        as_server tee "$DATA/pg_hba.conf" >/dev/null
    TLS="$HOME_FOLDER/tls"
    make_certificates
    PORT="$(free_port)"
    SOCKET="$(server_folder "$dir/socket" 90)"
    PASSWORD="clerk-$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')"
    TLS_PASSWORD="clerk-$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')"
    as_server "$bin/pg_ctl" -D "$DATA" -l "$HOME_FOLDER/server.log" -w -o "$(server_options)" \
        start >/dev/null
    cat >"$info" <<INFO
DATA=$DATA
HOME_FOLDER=$HOME_FOLDER
SOCKET=$SOCKET
PORT=$PORT
SUPERUSER=postgres
CLERK=clerk_alice
PASSWORD=$PASSWORD
TLS=$TLS
TLS_CLERK=clerk_bob
TLS_PASSWORD=$TLS_PASSWORD
CA_FILE=$TLS/ca.crt
TEMPLATE=quote_template
SAMPLE_TEMPLATE=quote_sample
INFO
    # As an administrator sets an office up: the schema file makes the roles and rights, and a
    # clerk's login belongs to quote_clerk and holds nothing else.
    psql_super -d postgres -c "CREATE DATABASE quote_template"
    psql_super -d quote_template -f "$root/db/postgresql/schema.sql"
    psql_super -d postgres -c "CREATE ROLE clerk_alice LOGIN PASSWORD '$PASSWORD' IN ROLE quote_clerk"
    psql_super -d postgres -c "CREATE ROLE clerk_bob LOGIN PASSWORD '$TLS_PASSWORD' IN ROLE quote_clerk"
    psql_super -d postgres -c "CREATE DATABASE quote_sample TEMPLATE quote_template"
    psql_super -d quote_sample -f "$root/db/postgresql/sample.sql"
}

restart_server() {
    # shellcheck disable=SC1090
    source "$info"
    as_server "$bin/pg_ctl" -D "$DATA" -l "$HOME_FOLDER/server.log" -w -m fast \
        -o "$(server_options)" restart >/dev/null
}

halt_server() {
    # shellcheck disable=SC1090
    source "$info"
    as_server "$bin/pg_ctl" -D "$DATA" -w -m fast stop >/dev/null
}

# Stops every process of the server with SIGSTOP, as a dead link or a frozen host looks to a
# client: connections stay open, nothing answers. resume sends SIGCONT.
signal_server() {
    # shellcheck disable=SC1090
    source "$info"
    local pid
    pid="$(head -n 1 "$DATA/postmaster.pid")"
    if [ "$1" = STOP ]; then
        kill -STOP "$pid"
        pkill -STOP -P "$pid" || true
    else
        pkill -CONT -P "$pid" || true
        kill -CONT "$pid"
    fi
}

case "$action" in
    start) start_server ;;
    halt) halt_server ;;
    pause) signal_server STOP ;;
    resume) signal_server CONT ;;
    restart) restart_server ;;
    stop) stop_server ;;
    *) echo "test-postgres: start, halt, restart, pause, resume or stop" >&2; exit 2 ;;
esac
