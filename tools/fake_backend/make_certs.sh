#!/usr/bin/env bash
# Writes a local test authority and a server certificate for 127.0.0.1 and
# localhost into DIR: DIR/ca.pem, DIR/server.pem, DIR/server.key.
# Files already there are reused; test programs running side by side take a lock,
# so only one of them creates the set and the others wait for it.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1
mkdir -p "$dir"

exec 9>"$dir/.lock"
flock 9

if [ -s "$dir/ca.pem" ] && [ -s "$dir/server.pem" ] && [ -s "$dir/server.key" ]; then
  exit 0
fi

work=$(mktemp -d "$dir/.new.XXXXXX")
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -sha256 \
  -keyout "$work/ca.key" -out "$work/ca.pem" \
  -subj "/CN=Tavelo fake backend test authority" \
  -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null

openssl req -newkey rsa:2048 -nodes -sha256 \
  -keyout "$work/server.key" -out "$work/server.csr" \
  -subj "/CN=127.0.0.1" 2>/dev/null

cat >"$work/server.ext" <<'EOF'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EOF

openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" \
  -CAcreateserial -days 825 -sha256 -extfile "$work/server.ext" \
  -out "$work/server.pem" 2>/dev/null

chmod 600 "$work/server.key"
# The key goes last: its presence marks a complete set for the check above.
mv "$work/ca.pem" "$dir/ca.pem"
mv "$work/server.pem" "$dir/server.pem"
mv "$work/server.key" "$dir/server.key"
