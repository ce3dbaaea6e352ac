      SUBROUTINE DTRANS( TRANS, M, N, A, LDA, B, LDB )
*     B := A when TRANS is 'N', else B := A**T; A is M by N.
      CHARACTER          TRANS
      INTEGER            LDA, LDB, M, N
      DOUBLE PRECISION   A( LDA, * ), B( LDB, * )
      INTEGER            I, J
      IF( TRANS.EQ.'N' .OR. TRANS.EQ.'n' ) THEN
         DO 20 J = 1, N
            DO 10 I = 1, M
               B( I, J ) = A( I, J )
   10       CONTINUE
   20    CONTINUE
      ELSE
         DO 40 J = 1, N
            DO 30 I = 1, M
               B( J, I ) = A( I, J )
   30       CONTINUE
   40    CONTINUE
      END IF
      RETURN
      END
