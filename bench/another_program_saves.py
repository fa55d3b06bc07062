"""Another program beside Main: saves one customer again and again, each in its own
transaction, and says how long each save took, or that the file was locked.

    another_program_saves.py <data.mdb> <saves> <seconds between saves>

Prints one line per save: the milliseconds it took, or "locked" after the usual 5 s wait.
"""
import sqlite3
import sys
import time

path, saves, pause = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
db = sqlite3.connect(path, timeout=5.0, isolation_level=None)
for n in range(saves):
    started = time.monotonic()
    try:
        db.execute("BEGIN IMMEDIATE")
        db.execute("UPDATE customer SET fax = ? WHERE cust_no = 'S002'", (str(n),))
        db.execute("COMMIT")
        print(f"{(time.monotonic() - started) * 1000:.2f}", flush=True)
    except sqlite3.OperationalError:
        if db.in_transaction:
            db.execute("ROLLBACK")
        print("locked", flush=True)
    time.sleep(pause)
